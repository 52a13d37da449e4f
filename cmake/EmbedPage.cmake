# Writes SOURCE, which defines SinglePage() as the text of PAGE, or as nothing without PAGE.
# Usage: cmake -DPAGE=FILE -DSOURCE=FILE -P EmbedPage.cmake
set(text "")
if(PAGE)
  file(READ ${PAGE} text)
  if(text MATCHES "\\)minebots_page\"")
    message(FATAL_ERROR "${PAGE} holds the end of the raw string that would carry it")
  endif()
endif()
file(WRITE ${SOURCE} "#include \"headless/single_page.h\"\n\nstd::string_view SinglePage()\n{\n    return R\"minebots_page(${text})minebots_page\";\n}\n")
