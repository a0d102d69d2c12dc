add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast)
if(ZR_WERROR)
  add_compile_options(-Werror)
endif()
