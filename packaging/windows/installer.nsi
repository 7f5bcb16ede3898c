; The Windows installer of TransTavelinoItaca (makensis, 64-bit, Spanish pages).
; makensis -DVERSION=x.y.z -DBINDIR=<folder of the .exe files> -DICON=<the project's .ico>
;          [-DHELPFILE=<ITACA.chm>] -DOUTFILE=<setup.exe>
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

!define MUI_DIRECTORYPAGE_TEXT_TOP "Si el programa de horarios inicia el conversor desde una carpeta suya, instálelo en esa carpeta. Si no, deje la carpeta propuesta. El programa guarda Tavelino.ini junto a sí mismo: los usuarios podrán escribir en la carpeta."
; The default title, with the version, does not fit its two lines.
!define MUI_WELCOMEPAGE_TITLE "Instalación de ${PRODUCT}"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

Section "Programa"
    SetRegView 64
    SetOutPath "$INSTDIR"
    File "${BINDIR}/TransTavelinoItaca.exe"
    File "${BINDIR}/TransTavelinoItaca-batch.exe"
!ifdef HELPFILE
    File "${HELPFILE}"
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
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Ayuda de ${PRODUCT}.lnk" "$INSTDIR\ITACA.chm"
!endif
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Desinstalar ${PRODUCT}.lnk" "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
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
    Delete "$INSTDIR\Tavelino.ini"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Ayuda de ${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Desinstalar ${PRODUCT}.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
