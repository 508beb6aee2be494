// Filled in as the game lands.
