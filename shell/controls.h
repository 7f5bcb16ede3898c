// The controls of both windows, as both faces build them: each control's name, text, place and size in
// its parent (pixels), and help context. A caption or a help context is written here once; the Qt window
// lays its controls out by these names and texts, the Win32 window places them where they say.
#pragma once

#include <string_view>

#include "text/translation.h"

namespace shell {

inline constexpr std::string_view kApplicationTitle = "TransTavelinoItaca";
inline constexpr std::string_view kHelpFile = "ITACA.chm";
inline constexpr std::string_view kValencianHelpFile = "ITACA-va.chm";  // the same contexts, in Valencian

// Help contexts of both help files: the main window and its texts, the buttons, and the copies.
inline constexpr int kHelpWindow = 1;
inline constexpr int kHelpButtons = 3;
inline constexpr int kHelpCopies = 4;

// The words both faces give their boxes and the open dialog.
namespace words {
inline constexpr std::string_view kOk = text::translatable("Aceptar");
inline constexpr std::string_view kYes = text::translatable("&Si");
inline constexpr std::string_view kNo = text::translatable("&No");
inline constexpr std::string_view kOpenTitle = text::translatable("Archivo XML");
inline constexpr std::string_view kCompressedFilter = text::translatable("Documentos comprimidos");
inline constexpr std::string_view kUnexpectedError = text::translatable("Error inesperado");
}  // namespace words

struct Control {
    std::string_view name;
    std::string_view text;  // UTF-8 Spanish, shown through text::tr()
    int x, y, width, height;
    int helpContext;  // 0: the parent's
};

// TMForm: a bottom strip under two panels, one per direction.
namespace main_window {
inline constexpr std::string_view kName = "MForm";
inline constexpr std::string_view kCaption =
    text::translatable("Exportar e importar datos entre Tavelino e ITACA");
inline constexpr int kWidth = 632, kHeight = 266;  // client area, fixed
inline constexpr int kHelpContext = kHelpWindow;

// The panels, in the window.
inline constexpr Control Draw3D2{"Draw3D2", "", 0, 0, 316, 216, 0};    // exportar: ITACA -> timetable
inline constexpr Control Draw3D3{"Draw3D3", "", 316, 0, 316, 216, 0};  // importar: timetable -> ITACA
inline constexpr Control Draw3D1{"Draw3D1", "", 0, 216, 632, 50, 0};   // the bottom strip

// In Draw3D2.
inline constexpr Control Label3{
    "Label3", text::translatable("Transformar datos desde ITACA hacia Tavelino "), 14, 14, 288, 44, 0};
inline constexpr Control Label9{"Label9", text::translatable("Recoger Textos en:"), 14, 98, 118, 20, 0};
inline constexpr Control ComboBoxValCast{"ComboBoxValCast", "", 136, 94, 166, 120, kHelpWindow};
inline constexpr Control BExportar{"BExportar", text::translatable("Aceptar"), 192, 170, 110, 30,
                                   kHelpButtons};
// In Draw3D3.
inline constexpr Control Label4{
    "Label4", text::translatable("Transformar datos desde Tavelino hacia ITACA"), 14, 14, 288, 44, 0};
inline constexpr Control BImportar{"BImportar", text::translatable("Aceptar"), 192, 170, 110, 30,
                                   kHelpButtons};
// In Draw3D1.
inline constexpr Control Label1{"Label1", "TransTavelinoItaca " TTI_VERSION, 14, 6, 220, 18, 0};
// Under it, the switch of the interface language: a link that names the language it switches to in that
// language's own words (kToValencian or kToSpanish), as language switches do; never translated.
inline constexpr Control LinkIdioma{"LinkIdioma", "", 14, 26, 220, 18, kHelpWindow};
inline constexpr std::string_view kToValencian = "Programa en valencià";
inline constexpr std::string_view kToSpanish = "Programa en castellano";
inline constexpr Control ListBoxPlanti{"ListBoxPlanti", "", 250, 10, 120, 30, 0};  // hidden
inline constexpr Control BCopias{"BCopias", text::translatable("&Copias…"), 288, 11, 100, 28, kHelpCopies};
inline constexpr Control Button1{"Button1", text::translatable("F1 Ayuda"), 404, 11, 100, 28, kHelpWindow};
inline constexpr Control BClose{"BClose", text::translatable("&Salir"), 516, 11, 100, 28, kHelpButtons};

// Background gradients of the panels, top colour then bottom colour (0xRRGGBB).
inline constexpr unsigned kExportColours[2] = {0xE3EEFA, 0x9DBDE8};
inline constexpr unsigned kImportColours[2] = {0xE6F5E6, 0xA3D3A3};
inline constexpr unsigned kStripColours[2] = {0xF2F2F2, 0xC8C8C8};
inline constexpr unsigned kVersionColour = 0xFF0000;  // Label1, bold
}  // namespace main_window

// TCopias: the work folder's copies, the selected copy's report, and its restore.
namespace copies_window {
inline constexpr std::string_view kName = "Copias";
inline constexpr std::string_view kCaption = text::translatable("Copias de seguridad");
inline constexpr int kWidth = 640, kHeight = 470;
inline constexpr int kHelpContext = kHelpCopies;

inline constexpr Control Draw3D5{"Draw3D5", "", 0, 0, 640, 470, 0};
// In Draw3D5.
inline constexpr Control LabelCopias{
    "LabelCopias",
    text::translatable("Copias de la carpeta de trabajo, de la más reciente a la más "
                       "antigua:"),
    12,
    10,
    616,
    20,
    0};
inline constexpr Control ListBoxCopias{"ListBoxCopias", "", 12, 32, 616, 150, 0};
inline constexpr Control LabelInforme{
    "LabelInforme", text::translatable("Informe de la copia seleccionada:"), 12, 192, 616, 20, 0};
inline constexpr Control MemoInforme{"MemoInforme", "", 12, 214, 616, 200, 0};
inline constexpr Control BRestaurar{"BRestaurar", text::translatable("&Restaurar"), 404, 426, 110, 30,
                                    kHelpCopies};
inline constexpr Control BCerrar{"BCerrar", text::translatable("C&errar"), 518, 426, 110, 30, kHelpCopies};

inline constexpr unsigned kColours[2] = {0xF2F2F2, 0xC8C8C8};
}  // namespace copies_window

// TPlantillas: the template chooser, one panel.
namespace chooser_window {
inline constexpr std::string_view kName = "Plantillas";
inline constexpr std::string_view kCaption = text::translatable("Plantillas Horarias");
inline constexpr int kWidth = 470, kHeight = 430;
inline constexpr int kHelpContext = kHelpWindow;

inline constexpr Control Draw3D4{"Draw3D4", "", 0, 0, 470, 430, 0};
// In Draw3D4. Texts left empty come from the chooser's model.
inline constexpr Control Label9{"Label9", "", 12, 14, 200, 20, 0};
inline constexpr Control ComboBoxValCast{"ComboBoxValCast", "", 216, 10, 242, 120, kHelpWindow};
inline constexpr Control LabelPlantillas{"LabelPlantillas", "", 12, 42, 446, 34, 0};
inline constexpr Control ComboBoxPlantilla{"ComboBoxPlantilla", "", 12, 80, 446, 160, 0};
inline constexpr Control LabelAviso{"LabelAviso", "", 12, 108, 446, 20, 0};
inline constexpr Control Label3{"Label3", text::translatable("Horario:"), 12, 134, 70, 20, 0};
inline constexpr Control LabelNombre{"LabelNombre", "", 90, 134, 368, 20, 0};
inline constexpr Control Label2{"Label2", text::translatable("Turno:"), 12, 158, 70, 20, 0};
inline constexpr Control LabelTurno{"LabelTurno", "", 90, 158, 368, 20, 0};
inline constexpr Control Label1{"Label1", text::translatable("HORAS"), 12, 184, 100, 20, 0};
inline constexpr Control ListBox1{"ListBox1", "", 12, 206, 446, 170, 0};
inline constexpr Control BitBtnContinuar{
    "BitBtnContinuar", text::translatable("Continuar"), 348, 386, 110, 30, kHelpButtons};

inline constexpr unsigned kColours[2] = {0xE8F0FB, 0xB8CCEC};
inline constexpr unsigned kTemplateBoxColour = 0xFFFF00;  // ComboBoxPlantilla's background
inline constexpr unsigned kNoteColour = 0xB00000;         // LabelAviso's text
}  // namespace chooser_window

}  // namespace shell
