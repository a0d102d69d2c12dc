# Wayland protocols reach the programs as code that wayland-scanner writes from their XML
# descriptions. The generated glue is C: its interface tables must keep external linkage.
enable_language(C)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZR_WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(ZR_WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
find_program(ZR_WAYLAND_SCANNER wayland-scanner REQUIRED)

# Adds the client header and glue code of the protocol described in `xml` to `target`;
# sources of the target include it as "<name>-client-protocol.h".
function(zr_add_wayland_protocol target xml)
  get_filename_component(name ${xml} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
  set(header ${out}/${name}-client-protocol.h)
  set(code ${out}/${name}-protocol.c)
  add_custom_command(OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${ZR_WAYLAND_SCANNER} client-header ${xml} ${header}
    DEPENDS ${xml} VERBATIM)
  add_custom_command(OUTPUT ${code}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${ZR_WAYLAND_SCANNER} private-code ${xml} ${code}
    DEPENDS ${xml} VERBATIM)
  target_sources(${target} PRIVATE ${header} ${code})
  target_include_directories(${target} PUBLIC ${out})
  target_link_libraries(${target} PUBLIC PkgConfig::ZR_WAYLAND_CLIENT)
endfunction()
