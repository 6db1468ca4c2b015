# Fails when an include points up the layers: a platform outside its front end, a front end in the driver or
# the services, the driver in the services (included in either form or by a path from the file's own
# folder, or named by its namespace), a screen or the art in the rules, the top below it, one game in
# another or under the screens, or a program that builds its own driver instead of the top's run; and
# when a file under the screens names a game, which it knows only by the descriptor the top hands down.
# Run with -DSOURCE_DIR=<tree>; the tree may be a fixture that breaks the rules on purpose.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp
     ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp
     ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/bench/*.cpp)
list(SORT sources)
# A game is a folder of src/ with a descriptor.h, the descriptor it exports.
file(GLOB descriptors RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*/descriptor.h)
set(games "")
foreach(descriptor ${descriptors})
  get_filename_component(game ${descriptor} DIRECTORY)
  list(APPEND games ${game})
endforeach()
list(JOIN games "|" games)
set(failures "")
foreach(relative ${sources})
  # The fixture that proves these rules fire breaks them on purpose.
  if(relative MATCHES "^tests/layering/")
    continue()
  endif()
  file(READ ${SOURCE_DIR}/${relative} text)
  # Each front end alone sees its platform: SDL, X11, Wayland, the bell and the screen readers' ATK and
  # GLib the desktop's, emscripten the page's.
  if(relative MATCHES "^src/" AND NOT relative MATCHES "^src/platform/sdl/"
     AND text MATCHES "#include [<\"](SDL|X11/|wayland-|fontconfig|canberra|atk|glib|gio/)")
    list(APPEND failures "${relative} includes a window-system header")
  endif()
  if(relative MATCHES "^src/" AND NOT relative MATCHES "^src/platform/web/" AND text MATCHES "#include [<\"]emscripten")
    list(APPEND failures "${relative} includes emscripten")
  endif()
  # Under the screens a game is known only by its descriptor, which the top hands down.
  set(under_the_screens "^src/(core|art|screen|driver|platform|shell|calculator)/")
  if(relative MATCHES "${under_the_screens}" AND text MATCHES "[^A-Za-z_:](${games})::")
    string(REGEX MATCH "[^A-Za-z_:](${games})::" named "${text}")
    string(REGEX REPLACE "^.([A-Za-z_]+)::$" "\\1" named "${named}")
    list(APPEND failures "${relative} is under the screens but names the game ${named}")
  endif()
  string(REGEX MATCHALL "#include [\"<][^\">]+[\">]" includes "${text}")
  foreach(include ${includes})
    string(REGEX REPLACE "#include [\"<]([^\">]+)[\">]" "\\1" included "${include}")
    # A path from the file's own folder names the file by its path under src/, as the others do.
    if(included MATCHES "^\\.\\.?/")
      get_filename_component(folder ${SOURCE_DIR}/${relative} DIRECTORY)
      get_filename_component(resolved ${folder}/${included} ABSOLUTE)
      file(RELATIVE_PATH included ${SOURCE_DIR}/src ${resolved})
    endif()
    if(relative MATCHES "^src/calculator/engine|^src/art/|^src/core/|_rules\\.(h|cpp)$"
       AND included MATCHES "^(screen|shell|top|replay)/|^calculator/keypad")
      list(APPEND failures "${relative} is a rules file but includes ${included}")
    endif()
    # The rules and the artwork share their sizes through core/sizes.h; the rules never see the art.
    if(relative MATCHES "^src/calculator/engine|^src/core/|_rules\\.(h|cpp)$" AND included MATCHES "^art/")
      list(APPEND failures "${relative} is a rules file but includes ${included}")
    endif()
    # The services and the driver know no front end; the services know no driver.
    if(relative MATCHES "^src/(core|art|screen|driver|shell|calculator|${games})/" AND included MATCHES "^platform/")
      list(APPEND failures "${relative} is under the front ends but includes ${included}")
    endif()
    if(relative MATCHES "^src/(core|art|screen)/" AND included MATCHES "^(driver|replay)/")
      list(APPEND failures "${relative} is under the driver but includes ${included}")
    endif()
    if(relative MATCHES "^src/(core|art|screen|driver|shell|calculator|${games})/" AND included MATCHES "^top/")
      list(APPEND failures "${relative} is below the top of the program but includes ${included}")
    endif()
    # Only the programs that run the whole of it may start it: quib, quib-replay, the page and the benchmarks.
    if(included STREQUAL "top/run.h" AND NOT relative MATCHES "^src/main\\.cpp$|^src/replay/|^src/web/|^src/top/|^bench/")
      list(APPEND failures "${relative} includes the program's entry table ${included}")
    endif()
    # A program runs the top's one assembly of a run over its front end; it builds no driver of its own.
    if(relative MATCHES "^src/(web/|replay/)?main\\.cpp$" AND included STREQUAL "driver/driver.h")
      list(APPEND failures "${relative} is a program but assembles a run of its own with ${included}")
    endif()
    if(relative MATCHES "${under_the_screens}" AND NOT relative MATCHES "^src/shell/" AND included MATCHES "^(${games})/")
      list(APPEND failures "${relative} is under the screens but includes ${included}")
    endif()
    if(relative MATCHES "^src/shell/" AND included MATCHES "^calculator/keypad|^(${games})/")
      list(APPEND failures "${relative} is in the layer under the screens but includes ${included}")
    endif()
    if(relative MATCHES "^src/(${games})/" AND included MATCHES "^(${games})/")
      string(REGEX REPLACE "^src/([^/]+)/.*" "\\1" game "${relative}")
      string(REGEX REPLACE "^([^/]+)/.*" "\\1" other "${included}")
      if(NOT game STREQUAL other)
        list(APPEND failures "${relative} is in one game but includes ${included}")
      endif()
    endif()
  endforeach()
  # The services reach the driver only through the interface they define, never by its name.
  if(relative MATCHES "^src/(core|art|screen)/" AND text MATCHES "namespace driver|[^A-Za-z0-9_]driver::")
    list(APPEND failures "${relative} is under the driver but names the driver's namespace")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n  " message)
  message(FATAL_ERROR "layering broken:\n  ${message}")
endif()
