# The game folders form one library: their managers call each other.
outpost_layer(outpost_game
  DIRS framework gameplay ui monetisation flow
  DEPS outpost_sdk outpost_platform outpost_engine)
# Localisation files are XML.
find_package(pugixml REQUIRED)
target_link_libraries(outpost_game PRIVATE pugixml::pugixml)
