; The Windows installer of TransTavelinoItaca (makensis, 64-bit), in Spanish or in Valencian: a language page
; first (NSIS's Catalan pages, our own texts in Valencian), the shortcuts and the uninstall entry in the
; language chosen, which the uninstaller speaks too. Silent, /INTERFAZ=valenciano or castellano chooses it
; (else the system's), as the batch tool's --interfaz.
; makensis -DVERSION=x.y.z -DBINDIR=<folder of the .exe files> -DICON=<the project's .ico>
;          [-DHELPFILE=<ITACA.chm> -DVALENCIANHELPFILE=<ITACA-va.chm>] -DOUTFILE=<setup.exe>
Unicode true
Target amd64-unicode
ManifestSupportedOS all
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define PRODUCT "TransTavelinoItaca"
!define PUBLISHER "Los desarrolladores de TransTavelinoItaca"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "C:\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=3082 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=3082 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=3082 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=3082 "FileDescription" "Instalación de ${PRODUCT}"
VIAddVersionKey /LANG=3082 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=3082 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

!define MUI_DIRECTORYPAGE_TEXT_TOP "$(DirectoryText)"
; The default title, with the version, does not fit its two lines.
!define MUI_WELCOMEPAGE_TITLE "$(WelcomeTitle)"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The language page, and the language kept for the uninstaller.
!define MUI_LANGDLL_WINDOWTITLE "${PRODUCT}"
!define MUI_LANGDLL_INFO "Elija la lengua / Trieu la llengua"
!define MUI_LANGDLL_REGISTRY_ROOT HKLM
!define MUI_LANGDLL_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MUI_LANGDLL_REGISTRY_VALUENAME "Idioma"
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_LANGUAGE "Catalan"
!insertmacro MUI_RESERVEFILE_LANGDLL

LangString DirectoryText ${LANG_SPANISH} "Si el programa de horarios inicia el conversor desde una carpeta suya, instálelo en esa carpeta. Si no, deje la carpeta propuesta. El programa guarda Tavelino.ini junto a sí mismo: los usuarios podrán escribir en la carpeta."
LangString DirectoryText ${LANG_CATALAN} "Si el programa d'horaris inicia el convertidor des d'una carpeta seua, instal·leu-lo en eixa carpeta. Si no, deixeu la carpeta proposada. El programa guarda Tavelino.ini al costat d'ell mateix: els usuaris podran escriure en la carpeta."
LangString WelcomeTitle ${LANG_SPANISH} "Instalación de ${PRODUCT}"
LangString WelcomeTitle ${LANG_CATALAN} "Instal·lació de ${PRODUCT}"
LangString HelpShortcut ${LANG_SPANISH} "Ayuda de ${PRODUCT}"
LangString HelpShortcut ${LANG_CATALAN} "Ajuda de ${PRODUCT}"
LangString UninstallShortcut ${LANG_SPANISH} "Desinstalar ${PRODUCT}"
LangString UninstallShortcut ${LANG_CATALAN} "Desinstal·la ${PRODUCT}"
LangString Description ${LANG_SPANISH} "Conversor entre ITACA y el programa de horarios Tavelino"
LangString Description ${LANG_CATALAN} "Convertidor entre ITACA i el programa d'horaris Tavelino"
LangString HelpFile ${LANG_SPANISH} "ITACA.chm"
LangString HelpFile ${LANG_CATALAN} "ITACA-va.chm"

Function .onInit
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/INTERFAZ=" $1
    IfErrors ask
    StrCpy $LANGUAGE ${LANG_SPANISH}
    StrCmp $1 "valenciano" 0 +2
    StrCpy $LANGUAGE ${LANG_CATALAN}
    Return
ask:
    !insertmacro MUI_LANGDLL_DISPLAY
FunctionEnd

Function un.onInit
    !insertmacro MUI_UNGETLANGUAGE
FunctionEnd

Section "Programa"
    SetRegView 64
    SetOutPath "$INSTDIR"
    File "${BINDIR}/TransTavelinoItaca.exe"
    File "${BINDIR}/TransTavelinoItaca-batch.exe"
!ifdef HELPFILE
    File "${HELPFILE}"
    File "${VALENCIANHELPFILE}"
!endif
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; The window writes Tavelino.ini beside itself: the users (S-1-5-32-545) may modify the folder.
    nsExec::Exec 'icacls "$INSTDIR" /grant *S-1-5-32-545:(OI)(CI)M'
    Pop $0
    SetShellVarContext all
    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\TransTavelinoItaca.exe" "" \
        "$INSTDIR\TransTavelinoItaca.exe" 0
!ifdef HELPFILE
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\$(HelpShortcut).lnk" "$INSTDIR\$(HelpFile)"
!endif
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\$(UninstallShortcut).lnk" "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Comments" "$(Description)"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "${MUI_LANGDLL_REGISTRY_VALUENAME}" $LANGUAGE  ; the uninstaller's
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\TransTavelinoItaca.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetRegView 64
    SetShellVarContext all
    Delete "$INSTDIR\TransTavelinoItaca.exe"
    Delete "$INSTDIR\TransTavelinoItaca-batch.exe"
    Delete "$INSTDIR\ITACA.chm"
    Delete "$INSTDIR\ITACA-va.chm"
    Delete "$INSTDIR\Tavelino.ini"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
    ; The entries in both languages: another install may have made the other's.
    Delete "$SMPROGRAMS\${PRODUCT}\Ayuda de ${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Ajuda de ${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Desinstalar ${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Desinstal·la ${PRODUCT}.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
