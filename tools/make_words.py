"""Writes words.txt: everyday Japanese words in kana, each with the romaji the player types.

The romaji comes from romaji.py, never by hand; the English is only for whoever edits the list.
"""
import sys
import unicodedata

from romaji import HAND_LIST, to_romaji

MAX_ANSWER = 16   # letters; fits the play screen at 32 px
MAX_DISPLAY = 10  # characters

# Greetings such as こんにちは are left out: their は is said "wa", and a player would not type "ha".

WORDS = [
    # food and drink
    ("ごはん", "rice, meal"), ("みず", "water"), ("おちゃ", "tea"), ("すし", "sushi"),
    ("さかな", "fish"), ("にく", "meat"), ("やさい", "vegetables"), ("くだもの", "fruit"),
    ("りんご", "apple"), ("みかん", "mandarin"), ("いちご", "strawberry"), ("たまご", "egg"),
    ("ぎゅうにゅう", "milk"), ("おにぎり", "rice ball"), ("みそしる", "miso soup"),
    ("うどん", "udon"), ("そば", "soba"), ("とうふ", "tofu"), ("なっとう", "natto"),
    ("おかし", "sweets"), ("べんとう", "lunch box"), ("あさごはん", "breakfast"),
    ("ばんごはん", "dinner"), ("しお", "salt"), ("さとう", "sugar"), ("しょうゆ", "soy sauce"),
    ("コーヒー", "coffee"), ("ケーキ", "cake"), ("パン", "bread"), ("ラーメン", "ramen"),
    ("ジュース", "juice"), ("チーズ", "cheese"), ("トマト", "tomato"), ("バナナ", "banana"),
    ("カレー", "curry"), ("サラダ", "salad"), ("アイスクリーム", "ice cream"),
    # home and things
    ("いえ", "house"), ("へや", "room"), ("まど", "window"), ("いす", "chair"),
    ("つくえ", "desk"), ("とけい", "clock"), ("かさ", "umbrella"), ("かぎ", "key"),
    ("かばん", "bag"), ("くつ", "shoes"), ("ふく", "clothes"), ("ぼうし", "hat"),
    ("めがね", "glasses"), ("さいふ", "wallet"), ("でんわ", "telephone"), ("しんぶん", "newspaper"),
    ("ざっし", "magazine"), ("ほん", "book"), ("えんぴつ", "pencil"), ("てがみ", "letter"),
    ("きって", "stamp"), ("はさみ", "scissors"), ("おさら", "plate"), ("おはし", "chopsticks"),
    ("ふとん", "futon"), ("れいぞうこ", "fridge"), ("テレビ", "television"), ("カメラ", "camera"),
    ("ベッド", "bed"), ("コップ", "cup"), ("シャツ", "shirt"), ("スプーン", "spoon"),
    ("フォーク", "fork"), ("ナイフ", "knife"), ("テーブル", "table"), ("ドア", "door"),
    ("パソコン", "computer"), ("ノート", "notebook"), ("ボールペン", "ballpoint pen"),
    ("タオル", "towel"), ("エアコン", "air conditioner"), ("ソファ", "sofa"),
    # town and travel
    ("えき", "station"), ("みち", "road"), ("はし", "bridge"), ("くるま", "car"),
    ("でんしゃ", "train"), ("ちかてつ", "subway"), ("じてんしゃ", "bicycle"), ("ひこうき", "aeroplane"),
    ("ふね", "ship"), ("がっこう", "school"), ("びょういん", "hospital"), ("ゆうびんきょく", "post office"),
    ("ぎんこう", "bank"), ("こうえん", "park"), ("としょかん", "library"), ("みせ", "shop"),
    ("まち", "town"), ("くうこう", "airport"), ("りょこう", "trip"), ("きっぷ", "ticket"),
    ("ちず", "map"), ("ホテル", "hotel"), ("バス", "bus"), ("タクシー", "taxi"),
    ("デパート", "department store"), ("レストラン", "restaurant"), ("スーパー", "supermarket"),
    # people and the body
    ("ひと", "person"), ("ともだち", "friend"), ("かぞく", "family"), ("ちち", "father"),
    ("はは", "mother"), ("あに", "older brother"), ("あね", "older sister"), ("こども", "child"),
    ("せんせい", "teacher"), ("がくせい", "student"), ("いしゃ", "doctor"), ("あたま", "head"),
    ("かお", "face"), ("め", "eye"), ("みみ", "ear"), ("くち", "mouth"), ("はな", "nose, flower"),
    ("て", "hand"), ("あし", "foot, leg"), ("せなか", "back"),
    # nature and weather
    ("そら", "sky"), ("やま", "mountain"), ("かわ", "river"), ("うみ", "sea"),
    ("もり", "forest"), ("き", "tree"), ("はっぱ", "leaf"), ("いし", "stone"),
    ("あめ", "rain"), ("ゆき", "snow"), ("かぜ", "wind"), ("くも", "cloud"),
    ("たいよう", "sun"), ("つき", "moon"), ("ほし", "star"), ("にじ", "rainbow"),
    ("さくら", "cherry blossom"), ("ふじさん", "Mount Fuji"), ("はる", "spring"), ("なつ", "summer"),
    ("あき", "autumn"), ("ふゆ", "winter"), ("てんき", "weather"), ("みかづき", "crescent moon"),
    # animals
    ("いぬ", "dog"), ("ねこ", "cat"), ("とり", "bird"), ("うま", "horse"),
    ("うし", "cow"), ("ぶた", "pig"), ("さる", "monkey"), ("くま", "bear"),
    ("うさぎ", "rabbit"), ("きつね", "fox"), ("かえる", "frog"), ("ちょうちょ", "butterfly"),
    ("ぞう", "elephant"), ("きりん", "giraffe"), ("ライオン", "lion"), ("ペンギン", "penguin"),
    # time
    ("あさ", "morning"), ("ひる", "noon"), ("よる", "night"), ("きょう", "today"),
    ("あした", "tomorrow"), ("きのう", "yesterday"), ("まいにち", "every day"), ("じかん", "time"),
    ("しゅうまつ", "weekend"), ("たんじょうび", "birthday"), ("なつやすみ", "summer holiday"),
    ("おしょうがつ", "New Year"),
    # doing and describing
    ("たべる", "eat"), ("のむ", "drink"), ("はしる", "run"), ("あるく", "walk"),
    ("とぶ", "jump, fly"), ("よむ", "read"), ("かく", "write"), ("きく", "listen"),
    ("みる", "see"), ("ねる", "sleep"), ("おきる", "get up"), ("あそぶ", "play"),
    ("およぐ", "swim"), ("うたう", "sing"), ("わらう", "laugh"), ("べんきょう", "study"),
    ("しごと", "work"), ("かいもの", "shopping"), ("さんぽ", "walk, stroll"), ("りょうり", "cooking"),
    ("おおきい", "big"), ("ちいさい", "small"), ("あたらしい", "new"), ("ふるい", "old"),
    ("たかい", "high, expensive"), ("やすい", "cheap"), ("はやい", "fast"), ("おそい", "slow"),
    ("あつい", "hot"), ("さむい", "cold"), ("おいしい", "tasty"), ("たのしい", "fun"),
    ("うれしい", "glad"), ("げんき", "well"), ("しずか", "quiet"), ("きれい", "pretty"),
    # greetings
    ("ありがとう", "thank you"), ("もしもし", "hello on the phone"), ("いってきます", "see you later"),
    ("おはよう", "good morning"), ("さようなら", "goodbye"), ("おやすみ", "good night"),
    ("すみません", "excuse me"), ("いただきます", "said before eating"),
    ("ごちそうさま", "said after eating"), ("おめでとう", "congratulations"),
    # games and sport
    ("サッカー", "football"), ("やきゅう", "baseball"), ("テニス", "tennis"), ("ゲーム", "game"),
    ("ピアノ", "piano"), ("ギター", "guitar"), ("おんがく", "music"), ("えいが", "film"),
]


def entries():
    """(answer, display text) for every word, in list order; exits on a word that breaks a rule."""
    problems = []
    out = []
    for kana, _ in WORDS:
        try:
            answer = to_romaji(kana)
        except ValueError as e:
            problems.append(str(e))
            continue
        if len(answer) > MAX_ANSWER:
            problems.append(f"{kana}: answer {answer} is longer than {MAX_ANSWER}")
        if len(kana) > MAX_DISPLAY:
            problems.append(f"{kana}: longer than {MAX_DISPLAY} characters")
        if kana != unicodedata.normalize("NFC", kana) or "," in kana:
            problems.append(f"{kana}: not a plain kana text")
        out.append((answer, kana))
    hand = dict(HAND_LIST)
    for answer, kana in out:
        if kana in hand and hand[kana] != answer:
            problems.append(f"{kana}: {answer} differs from the hand list's {hand[kana]}")
    seen = set()
    for answer, kana in out:
        if (answer, kana) in seen:
            problems.append(f"{kana}: listed twice")
        seen.add((answer, kana))
    if problems:
        sys.exit("make_words: " + "\n".join(problems))
    return out


def main(path):
    words = entries()
    with open(path, "wb") as f:
        for answer, kana in words:
            f.write(f"{answer},{kana}\n".encode("utf-8"))
    print(f"make_words: {len(words)} words to {path}")


if __name__ == "__main__":
    main(sys.argv[1])
