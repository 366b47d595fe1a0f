# The web build's libraries, compiled for WebAssembly by scripts/web into SUDS_WEB_PREFIX, under the
# same target names the desktop build gets from CMake configs and pkg-config.
set(SUDS_WEB_PREFIX "$ENV{HOME}/.cache/suds-web/prefix" CACHE PATH "Libraries compiled for the web (scripts/web)")
if(NOT EXISTS "${SUDS_WEB_PREFIX}/.stamp")
  message(FATAL_ERROR "no web libraries in ${SUDS_WEB_PREFIX}: build through scripts/web")
endif()
set(web_include "${SUDS_WEB_PREFIX}/include")
set(web_lib "${SUDS_WEB_PREFIX}/lib")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${web_include}")
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
target_include_directories(glm::glm SYSTEM INTERFACE "${web_include}")

set(RECAST_INCLUDE_DIR "${web_include}/recastnavigation")
set(RECAST_LIB "${web_lib}/librecast.a")  # Recast and Detour in one archive
set(DETOUR_LIB "")

add_library(PkgConfig::SDL2 INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE "${web_include}/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${web_lib}/libSDL2_mixer.a" "${web_lib}/libSDL2.a")
add_library(PkgConfig::IMGUI INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::IMGUI SYSTEM INTERFACE "${web_include}/imgui" "${web_include}/stb")
target_link_libraries(PkgConfig::IMGUI INTERFACE "${web_lib}/libimgui.a" "${web_lib}/libstb.a")
# WebGL2 comes with the link flags (web/CMakeLists.txt).
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)

# clang 14 warns that <experimental/coroutine>, the only coroutine header libc++ 13 has, will go.
target_compile_options(suds_options INTERFACE -Wno-deprecated-experimental-coroutine)
