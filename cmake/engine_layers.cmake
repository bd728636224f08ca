# The engine as one static library per layer, each linking only the layers below it (the order is in
# DEVELOPERS.md). A layer's include root, build/layers/lib/<layer>/engine/, holds links to its own folders
# alone; it sees the headers of the layers it links through them, so naming a layer it does not link fails to
# compile, and each layer is linked on its own (below), so calling into one fails to link. Backend libraries
# stay private to the layer that wraps them.
set(CR_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers/lib)

# cr_engine_layer(<name> [FOLDERS <engine/ subfolders...>] [TOP <stems of files at engine/'s top...>]
#                 [LINKS <layers below>] [BACKENDS <private libraries>])
# makes cr_<name> from every .cpp under its folders (new files need no edit here) and its top-level files.
function(cr_engine_layer name)
  cmake_parse_arguments(L "" "" "FOLDERS;TOP;LINKS;BACKENDS" ${ARGN})
  set(root ${CR_LAYER_ROOTS}/${name})
  file(MAKE_DIRECTORY ${root}/engine)
  set(sources)
  set_property(GLOBAL APPEND PROPERTY CR_LAYER_PARTS ${L_FOLDERS} ${L_TOP})
  foreach(folder ${L_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/${folder}/*.cpp)
    list(APPEND sources ${found})
    if(NOT EXISTS ${root}/engine/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/engine/${folder} ${root}/engine/${folder} SYMBOLIC)
    endif()
  endforeach()
  foreach(stem ${L_TOP})
    list(APPEND sources ${CMAKE_SOURCE_DIR}/engine/${stem}.cpp)
    if(NOT EXISTS ${root}/engine/${stem}.h)
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/engine/${stem}.h ${root}/engine/${stem}.h SYMBOLIC)
    endif()
  endforeach()
  add_library(cr_${name} STATIC ${sources})
  target_include_directories(cr_${name} PUBLIC ${root})
  target_compile_options(cr_${name} PRIVATE ${CR_WARNINGS})
  foreach(below ${L_LINKS})
    target_link_libraries(cr_${name} PUBLIC cr_${below})
  endforeach()
  if(L_BACKENDS)
    target_link_libraries(cr_${name} PRIVATE ${L_BACKENDS})
  endif()
  # Every object of the layer, linked with the layers below it alone: a symbol of any other is undefined.
  add_executable(cr_linkcheck_${name} ${CR_LAYER_ROOTS}/link_check_main.cpp)
  target_link_libraries(cr_linkcheck_${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,cr_${name}>")
endfunction()
file(MAKE_DIRECTORY ${CR_LAYER_ROOTS})
file(CONFIGURE OUTPUT ${CR_LAYER_ROOTS}/link_check_main.cpp CONTENT "int main() { return 0; }\n")

# Lowest first.
cr_engine_layer(core FOLDERS core assets)
# stb is third-party code: as a system header its own warnings are not ours.
target_include_directories(cr_core SYSTEM PUBLIC ${CR_STB_INCLUDE_DIR})
target_link_libraries(cr_core PUBLIC nlohmann_json::nlohmann_json Threads::Threads)
cr_engine_layer(reflect FOLDERS reflect LINKS core)
cr_engine_layer(scene FOLDERS scene LINKS reflect)
# The services: each wraps one thing of the machine or the player.
cr_engine_layer(input FOLDERS input LINKS core)
cr_engine_layer(device FOLDERS device LINKS core)
cr_engine_layer(save FOLDERS save LINKS core BACKENDS SQLite::SQLite3)
cr_engine_layer(settings FOLDERS settings LINKS input)
cr_engine_layer(audio FOLDERS audio LINKS scene BACKENDS PkgConfig::OPENAL)
cr_engine_layer(physics FOLDERS physics LINKS scene BACKENDS PkgConfig::BULLET)
cr_engine_layer(ui FOLDERS ui LINKS scene input device)
cr_engine_layer(render FOLDERS render LINKS ui audio BACKENDS PkgConfig::EPOXY)
# The system font's place (cmake/install.cmake).
target_include_directories(cr_render PRIVATE ${CMAKE_BINARY_DIR}/generated)
cr_engine_layer(racing FOLDERS road ai LINKS render physics)
cr_engine_layer(ads FOLDERS ads LINKS ui)
cr_engine_layer(platform FOLDERS platform LINKS input device BACKENDS PkgConfig::SDL2 PkgConfig::EPOXY)
# What a game behaviour is handed: the base class and the game's services.
cr_engine_layer(gameapi TOP behaviour game_services LINKS scene input audio save settings device)
cr_engine_layer(runtime TOP runtime engine_registration LINKS gameapi racing ads)
# Above the runtime: what runs it from outside (the script driver, replays).
cr_engine_layer(driver FOLDERS driver replay LINKS runtime)

# Every folder and top-level file of engine/ belongs to a layer: a new one stops here until it is given one.
get_property(cr_claimed GLOBAL PROPERTY CR_LAYER_PARTS)
file(GLOB cr_engine_entries RELATIVE ${CMAKE_SOURCE_DIR}/engine LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/engine/*)
foreach(entry ${cr_engine_entries})
  string(REGEX REPLACE "\\.(h|cpp)$" "" part ${entry})
  if(NOT part IN_LIST cr_claimed)
    message(FATAL_ERROR "engine/${entry} belongs to no layer: add it to one in cmake/engine_layers.cmake")
  endif()
endforeach()

# The whole engine, for the program, the tools and the engine's tests.
add_library(crengine INTERFACE)
target_link_libraries(crengine INTERFACE cr_driver cr_platform)
# The game links only what its behaviours may use: no runtime, driver or platform.
set(CR_GAME_LAYERS cr_gameapi cr_racing cr_ads)
