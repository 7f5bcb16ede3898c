// The ids of the programs' icons, for the resource scripts and the window's code.
#pragma once

#define TTI_ICON_PROGRAM 1
#define TTI_ICON_CHECK 2  // the glyph of "Aceptar" and "Continuar"
#define TTI_ICON_CLOSE 3  // the glyph of "Salir"
