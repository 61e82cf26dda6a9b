// JavaScript the page's C++ side needs from emscripten: SDL2's sound calls dynCall, which this
// emscripten leaves out unless something asks for it.
mergeInto(LibraryManager.library, {
  sp_page_keep__deps: ['$dynCall'],
  sp_page_keep: function () {},
});
