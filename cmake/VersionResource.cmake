# The version number lives in VERSION at the top of the tree; the Windows
# programs' file properties, the release zips and the READMEs all use it.
file(STRINGS ${CMAKE_SOURCE_DIR}/VERSION MORVISH_VERSION LIMIT_COUNT 1)
if(NOT MORVISH_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "VERSION must hold major.minor.patch, not '${MORVISH_VERSION}'")
endif()
set(MORVISH_VERSION_MAJOR ${CMAKE_MATCH_1})
set(MORVISH_VERSION_MINOR ${CMAKE_MATCH_2})
set(MORVISH_VERSION_PATCH ${CMAKE_MATCH_3})
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/VERSION)

# Gives TARGET a VERSIONINFO resource: what Explorer shows under Properties > Details.
# TYPE is APP or DLL.
function(morvish_version_resource target type file_name description)
  set(VERSION_FILE_TYPE VFT_${type})
  set(VERSION_ORIGINAL_FILENAME ${file_name})
  get_filename_component(VERSION_INTERNAL_NAME ${file_name} NAME_WE)
  set(VERSION_FILE_DESCRIPTION ${description})
  set(rc ${CMAKE_BINARY_DIR}/generated/${target}_version.rc)
  configure_file(${CMAKE_SOURCE_DIR}/res/version_info.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
