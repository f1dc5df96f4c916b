# The game folders form one library: their managers call each other.
outpost_layer(outpost_game
  DIRS framework gameplay ui monetisation
  DEPS outpost_sdk outpost_platform outpost_engine)
