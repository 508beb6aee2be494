"""Kana to the romaji the player types: Hepburn, lower case, a to z only.

The convention (also in tools/README.md):
- shi, chi, tsu, fu, ji (for じ and ぢ), zu (for ず and づ), sha/shu/sho, cha/chu/cho, ja/ju/jo;
- a small っ doubles the next consonant (きって kitte, ざっし zasshi), and before ch gives t (まっちゃ matcha);
- ん is always n; a word where ん stands before a vowel or y is refused, because its typing is ambiguous;
- long vowels are written out as the kana write them: おう ou, えい ei, おお oo, and ー repeats
  the vowel before it (コーヒー koohii);
- katakana loan sounds: ファ fa, フィ fi, フェ fe, フォ fo, ティ ti, ディ di, ウィ wi, ウェ we, ウォ wo,
  シェ she, ジェ je, チェ che.
Run with --check to test the converter against the hand list below.
"""
import sys

_BASE = {
    "あ": "a", "い": "i", "う": "u", "え": "e", "お": "o",
    "か": "ka", "き": "ki", "く": "ku", "け": "ke", "こ": "ko",
    "さ": "sa", "し": "shi", "す": "su", "せ": "se", "そ": "so",
    "た": "ta", "ち": "chi", "つ": "tsu", "て": "te", "と": "to",
    "な": "na", "に": "ni", "ぬ": "nu", "ね": "ne", "の": "no",
    "は": "ha", "ひ": "hi", "ふ": "fu", "へ": "he", "ほ": "ho",
    "ま": "ma", "み": "mi", "む": "mu", "め": "me", "も": "mo",
    "や": "ya", "ゆ": "yu", "よ": "yo",
    "ら": "ra", "り": "ri", "る": "ru", "れ": "re", "ろ": "ro",
    "わ": "wa", "を": "o", "ん": "n",
    "が": "ga", "ぎ": "gi", "ぐ": "gu", "げ": "ge", "ご": "go",
    "ざ": "za", "じ": "ji", "ず": "zu", "ぜ": "ze", "ぞ": "zo",
    "だ": "da", "ぢ": "ji", "づ": "zu", "で": "de", "ど": "do",
    "ば": "ba", "び": "bi", "ぶ": "bu", "べ": "be", "ぼ": "bo",
    "ぱ": "pa", "ぴ": "pi", "ぷ": "pu", "ぺ": "pe", "ぽ": "po",
}

# Two-kana sounds: a kana of the i row with a small ゃゅょ, and the loan sounds.
_PAIRS = {
    "きゃ": "kya", "きゅ": "kyu", "きょ": "kyo",
    "しゃ": "sha", "しゅ": "shu", "しょ": "sho", "しぇ": "she",
    "ちゃ": "cha", "ちゅ": "chu", "ちょ": "cho", "ちぇ": "che",
    "にゃ": "nya", "にゅ": "nyu", "にょ": "nyo",
    "ひゃ": "hya", "ひゅ": "hyu", "ひょ": "hyo",
    "みゃ": "mya", "みゅ": "myu", "みょ": "myo",
    "りゃ": "rya", "りゅ": "ryu", "りょ": "ryo",
    "ぎゃ": "gya", "ぎゅ": "gyu", "ぎょ": "gyo",
    "じゃ": "ja", "じゅ": "ju", "じょ": "jo", "じぇ": "je",
    "びゃ": "bya", "びゅ": "byu", "びょ": "byo",
    "ぴゃ": "pya", "ぴゅ": "pyu", "ぴょ": "pyo",
    "ふぁ": "fa", "ふぃ": "fi", "ふぇ": "fe", "ふぉ": "fo",
    "てぃ": "ti", "でぃ": "di",
    "うぃ": "wi", "うぇ": "we", "うぉ": "wo",
}

_SMALL_TSU = "っ"
_LONG = "ー"
_VOWELS = "aeiou"


def to_hiragana(text):
    """Katakana to hiragana, the long-vowel mark kept."""
    out = []
    for ch in text:
        code = ord(ch)
        if 0x30A1 <= code <= 0x30F6:
            out.append(chr(code - 0x60))
        else:
            out.append(ch)
    return "".join(out)


def to_romaji(kana):
    """The romaji for a word in hiragana or katakana; ValueError for anything else."""
    text = to_hiragana(kana)
    units = []  # romaji of each sound, in order
    i = 0
    while i < len(text):
        pair = text[i:i + 2]
        if pair in _PAIRS:
            units.append(_PAIRS[pair])
            i += 2
        elif text[i] in _BASE:
            units.append(_BASE[text[i]])
            i += 1
        elif text[i] in (_SMALL_TSU, _LONG):
            units.append(text[i])
            i += 1
        else:
            raise ValueError(f"{kana}: no romaji for {text[i]!r}")
    out = []
    for k, unit in enumerate(units):
        if unit == _SMALL_TSU:
            nxt = units[k + 1] if k + 1 < len(units) else ""
            if k == 0 or not nxt or nxt[0] in _VOWELS or nxt[0] in "ny" or nxt == _LONG or nxt == _SMALL_TSU:
                raise ValueError(f"{kana}: small tsu before {nxt!r}")
            out.append("t" if nxt.startswith("ch") else nxt[0])
        elif unit == _LONG:
            prev = "".join(out)
            if not prev or prev[-1] not in _VOWELS:
                raise ValueError(f"{kana}: long mark after no vowel")
            out.append(prev[-1])
        else:
            if unit == "n" and k + 1 < len(units):
                nxt = units[k + 1]
                if nxt[0] in _VOWELS or nxt[0] == "y":
                    raise ValueError(f"{kana}: n before {nxt!r} is ambiguous")
            out.append(unit)
    romaji = "".join(out)
    if not romaji or not all("a" <= c <= "z" for c in romaji):
        raise ValueError(f"{kana}: bad romaji {romaji!r}")
    return romaji


# Written by hand, one by one, to hold the converter to the convention.
HAND_LIST = [
    ("さくら", "sakura"), ("しんぶん", "shinbun"), ("ちかてつ", "chikatetsu"),
    ("ふじさん", "fujisan"), ("きって", "kitte"), ("ざっし", "zasshi"),
    ("まっちゃ", "matcha"), ("がっこう", "gakkou"), ("きょうしつ", "kyoushitsu"),
    ("しゃしん", "shashin"), ("じゅぎょう", "jugyou"), ("ちょうちょ", "choucho"),
    ("りょこう", "ryokou"), ("びょういん", "byouin"), ("ぎゅうにゅう", "gyuunyuu"),
    ("おおきい", "ookii"), ("とけい", "tokei"), ("せんせい", "sensei"),
    ("はなぢ", "hanaji"), ("つづく", "tsuzuku"), ("みかづき", "mikazuki"),
    ("コーヒー", "koohii"), ("ケーキ", "keeki"), ("ラーメン", "raamen"),
    ("パン", "pan"), ("テレビ", "terebi"), ("カメラ", "kamera"),
    ("フォーク", "fooku"), ("パーティー", "paatii"), ("ソファ", "sofa"),
    ("シャツ", "shatsu"), ("チーズ", "chiizu"), ("ジュース", "juusu"),
    ("ベッド", "beddo"), ("コップ", "koppu"), ("サッカー", "sakkaa"),
    ("にゃんこ", "nyanko"), ("ひゃく", "hyaku"), ("みょうじ", "myouji"),
    ("でんしゃ", "densha"), ("ぴょんぴょん", "pyonpyon"), ("ウェブ", "webu"),
    ("ハンバーガー", "hanbaagaa"), ("えんぴつ", "enpitsu"), ("はっぱ", "happa"),
]

# Words the converter must refuse rather than guess.
REFUSED = ["きんえん", "こんや", "って", "ーあ", "かな1", "きっ"]


def check():
    bad = 0
    for kana, want in HAND_LIST:
        try:
            got = to_romaji(kana)
        except ValueError as e:
            got = f"error: {e}"
        if got != want:
            print(f"romaji: {kana}: got {got}, want {want}", file=sys.stderr)
            bad += 1
    for kana in REFUSED:
        try:
            got = to_romaji(kana)
            print(f"romaji: {kana}: should be refused, got {got}", file=sys.stderr)
            bad += 1
        except ValueError:
            pass
    if bad:
        sys.exit(f"romaji: {bad} case(s) failed")
    print(f"romaji: {len(HAND_LIST)} hand cases and {len(REFUSED)} refusals hold")


if __name__ == "__main__":
    if "--check" in sys.argv[1:]:
        check()
    else:
        for word in sys.argv[1:]:
            print(to_romaji(word))
