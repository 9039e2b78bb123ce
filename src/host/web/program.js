// The program: the object the compiled game runs in (its exported functions, its file system FS,
// UTF8ToString). The page hands it to the program's factory at start (web_page.js), which fills
// it in; the page's other modules reach the program through it.
export const program = {};
