// The status-text face, copied into the program so that nothing is read at run time.
// TWINFIRE_FONT_FILE is the font's path on the build machine.
__asm__(
    ".section .rodata\n"
    ".global twinfire_font\n"
    ".global twinfire_font_end\n"
    ".balign 16\n"
    "twinfire_font:\n"
    ".incbin \"" TWINFIRE_FONT_FILE
    "\"\n"
    "twinfire_font_end:\n"
    ".byte 0\n"
    ".previous\n");
