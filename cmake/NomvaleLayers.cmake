# The game's libraries, one per folder of src/, and the include rule they follow.
#
#   nomvale_layer(<name> FOLDER <folder under src/> [USES <layer>...] [LIBS <target>...])
#
# makes the static library nomvale_<name> from the folder's sources (subfolders that are
# libraries of their own, and main.cpp entry points, excluded), linked to the libraries it USES. Building it first
# checks that every #include "folder/..." in the folder names its own folder or a folder
# of a library it uses, directly or through another (cmake/CheckIncludes.cmake).

set(NOMVALE_LAYER_FOLDERS "")

function(nomvale_layer name)
  cmake_parse_arguments(L "" "FOLDER" "USES;LIBS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY NOMVALE_LAYERS ${name})
  set_property(GLOBAL PROPERTY NOMVALE_LAYER_${name}_FOLDER ${L_FOLDER})
  set_property(GLOBAL PROPERTY NOMVALE_LAYER_${name}_USES "${L_USES}")
  set_property(GLOBAL PROPERTY NOMVALE_LAYER_${name}_LIBS "${L_LIBS}")
endfunction()

# Creates the libraries declared so far; called once, after every nomvale_layer().
function(nomvale_make_layers)
  get_property(layers GLOBAL PROPERTY NOMVALE_LAYERS)
  set(folders "")
  foreach(name IN LISTS layers)
    get_property(folder GLOBAL PROPERTY NOMVALE_LAYER_${name}_FOLDER)
    list(APPEND folders ${folder})
  endforeach()
  # Longest first, so "story/content" wins over "story".
  list(SORT folders COMPARE STRING ORDER DESCENDING)

  foreach(name IN LISTS layers)
    get_property(folder GLOBAL PROPERTY NOMVALE_LAYER_${name}_FOLDER)
    get_property(uses GLOBAL PROPERTY NOMVALE_LAYER_${name}_USES)
    get_property(libs GLOBAL PROPERTY NOMVALE_LAYER_${name}_LIBS)

    # Sources: the folder's files, minus those of nested library folders.
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
    foreach(other IN LISTS folders)
      if(NOT other STREQUAL folder AND other MATCHES "^${folder}/")
        list(FILTER files EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/${other}/")
      endif()
    endforeach()
    set(sources ${files})
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")  # a program's entry point, not library code

    # Folders it may include: its own and those of every library it reaches through USES.
    set(allowed ${folder})
    set(pending ${uses})
    set(seen "")
    while(pending)
      list(POP_FRONT pending dep)
      if(dep IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${dep})
      get_property(dep_folder GLOBAL PROPERTY NOMVALE_LAYER_${dep}_FOLDER)
      get_property(dep_uses GLOBAL PROPERTY NOMVALE_LAYER_${dep}_USES)
      if(NOT dep_folder)
        message(FATAL_ERROR "nomvale_layer ${name}: uses unknown library ${dep}")
      endif()
      list(APPEND allowed ${dep_folder})
      list(APPEND pending ${dep_uses})
    endwhile()

    set(layer_file ${CMAKE_BINARY_DIR}/layers/${name}.cmake)
    file(CONFIGURE OUTPUT ${layer_file} CONTENT [=[
set(LAYER "@name@")
set(ROOT "@CMAKE_SOURCE_DIR@")
set(FILES "@files@")
set(ALLOWED "@allowed@")
set(FOLDERS "@folders@")
]=] @ONLY)
    set(stamp ${CMAKE_BINARY_DIR}/layers/${name}.checked)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DLAYER_FILE=${layer_file} -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
      DEPENDS ${files} ${layer_file} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
      COMMENT "Checking the includes of ${folder}/"
      VERBATIM)
    add_custom_target(nomvale_${name}_includes DEPENDS ${stamp})

    if(sources)
      add_library(nomvale_${name} STATIC ${sources})
      set(scope PUBLIC)
      target_compile_options(nomvale_${name} PRIVATE ${NOMVALE_WARNINGS})
    else()
      # A folder with no sources yet: a library in name only.
      add_library(nomvale_${name} INTERFACE)
      set(scope INTERFACE)
    endif()
    add_dependencies(nomvale_${name} nomvale_${name}_includes)
    target_include_directories(nomvale_${name} ${scope} ${CMAKE_SOURCE_DIR}/src)
    foreach(dep IN LISTS uses)
      target_link_libraries(nomvale_${name} ${scope} nomvale_${dep})
    endforeach()
    if(libs)
      target_link_libraries(nomvale_${name} ${scope} ${libs})
    endif()
  endforeach()
endfunction()
