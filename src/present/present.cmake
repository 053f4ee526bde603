# The rest of the presentation layer, included by CMakeLists.txt in this folder.
#   valdane_images   catalogue, pack directories, bitmap reader (no SDL: fuzzed, used by tools)
#   valdane_present  the window, scenes, window side of the surfaces and transitions, text,
#                    drawn dialogs and buttons, sound players
#   valdane_movie    the movie player on FFmpeg
find_package(PkgConfig REQUIRED)
pkg_check_modules(VALDANE_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)

add_library(valdane_images STATIC bmp.cpp image_catalog.cpp
  pack_entry_images.cpp)
target_link_libraries(valdane_images PUBLIC valdane_surface valdane_platform_base)

add_library(valdane_present STATIC
  scene.cpp main_wnd.cpp screen.cpp text.cpp popup_dialog.cpp drawn_button.cpp sound_player.cpp)
target_link_libraries(valdane_present PUBLIC valdane_images valdane_platform)
# The transitions and text run over whole screens every frame.
target_compile_options(valdane_present PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O3>)

add_library(valdane_movie STATIC movie_player.cpp)
target_link_libraries(valdane_movie PUBLIC valdane_present PkgConfig::VALDANE_FFMPEG)
