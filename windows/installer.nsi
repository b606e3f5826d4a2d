; The Windows installer: 64-bit, for the current user without administrator rights, into the
; user's own programs folder, with a Start-menu entry and an entry in Settings > Apps that
; uninstalls it. /S installs (and uninstalls) silently. Built by tools/build-windows.sh in two
; passes, so that the uninstaller gets a version resource of its own:
;   makensis ... -DEXPORT_UNINSTALLER=<uninstall.exe> installer.nsi   writes the uninstaller
;   (windows/uninstaller-version.py then names it an uninstaller)
;   makensis ... -DUNINSTALLER=<uninstall.exe> -DOUTFILE=<setup.exe> installer.nsi
; with -DVERSION=1.0.0 -DSTAGE=<folder with the files> -DSIZE_KB=<their size> in both.
;
; Neither ever reports a failure as success: while the program runs, or when a file cannot be
; written or deleted, they say so in Chinese with 重试 and 取消; 取消 (and, silently, at once)
; stops them with exit code 2, leaving the Start-menu entry and the Settings > Apps entry there
; exactly while the program's files are.
Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Vantrel"
!define DISPLAY_NAME "Vantrel 平键与键槽尺寸查询"
!define SHORTCUT "Vantrel 平键查询"
!define PUBLISHER "The Vantrel developers"
; Settings > Apps lists what is under this key; one key, so a newer version replaces the older.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantrel"
; Every running copy of the program holds this mutex (windows/running_mark.cpp).
!define RUNNING_MUTEX "Local\VantrelRunning"
!define SYNCHRONIZE 0x00100000
!define EXIT_STOPPED 2

Name "${DISPLAY_NAME}"
Caption "${DISPLAY_NAME} ${VERSION} 安装"
UninstallCaption "${DISPLAY_NAME} ${VERSION} 卸载"
RequestExecutionLevel user
; The user's own programs folder, which needs no administrator (FOLDERID_UserProgramFiles).
InstallDir "$LOCALAPPDATA\Programs\Vantrel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
; Failures end with a message of our own; NSIS's Abort/Retry/Ignore box never shows.
SetOverwrite try

!ifdef EXPORT_UNINSTALLER
; The first pass: only the uninstaller is wanted, copied out as makensis makes it.
OutFile "${EXPORT_UNINSTALLER}.installer"
!uninstfinalize 'cp "%1" "${EXPORT_UNINSTALLER}"'
!else
OutFile "${OUTFILE}"
!endif

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT}"
; Named "卸载程序" in the uninstaller by windows/uninstaller-version.py.
VIAddVersionKey /LANG=2052 "FileDescription" "${DISPLAY_NAME} 安装程序"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "Copyright © 2026 ${PUBLISHER}. MIT License."

!define MUI_ICON "${STAGE}\vantrel.ico"
!define MUI_UNICON "${STAGE}\vantrel.ico"
; The program's own picture beside the finish page (replaced by FinishPageShow).
!define MUI_WELCOMEFINISHPAGE_BITMAP "${STAGE}\wizard-96dpi.bmp"
; The button reads 我接受(I), not the language file's 我同意(I).
!define MUI_LICENSEPAGE_TEXT_BOTTOM "如果你接受许可证的条款，请点击 [我接受(I)] 继续安装。你必须在接受后才能安装 $(^NameDA)。"
!define MUI_FINISHPAGE_RUN "$INSTDIR\vantrel.exe"
!define MUI_FINISHPAGE_RUN_TEXT "运行 ${SHORTCUT}"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishPageShow
!insertmacro MUI_PAGE_FINISH
!ifndef UNINSTALLER
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!endif
!insertmacro MUI_LANGUAGE "SimpChinese"

; ---- shared by the installer and the uninstaller (the "un." copies are the uninstaller's)

; $0 = 1 while a copy of the program runs, else 0.
!macro DefineProgramRuns un
    Function ${un}ProgramRuns
        System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${RUNNING_MUTEX}") p .r0'
        ${If} $0 != 0
            System::Call 'kernel32::CloseHandle(p r0)'
            StrCpy $0 1
        ${EndIf}
    FunctionEnd

    ; Returns when no copy runs. While one does, asks the user to close it: $0 = 1 on 取消
    ; (and at once when silent), else 0.
    Function ${un}UntilProgramEnds
        again:
        Call ${un}ProgramRuns
        StrCmp $0 0 done
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Vantrel 正在运行，请先关闭它，再点击“重试”。$\r$\n$\r$\n点击“取消”退出，不做任何更改。" /SD IDCANCEL IDRETRY again
        StrCpy $0 1
        done:
    FunctionEnd

    ; After a file could not be written or deleted (its path on the stack): $0 = 1 on 取消 (and
    ; at once when silent), 0 on 重试.
    Function ${un}AskAfterFileFailure
        Exch $1
        MessageBox MB_RETRYCANCEL|MB_ICONSTOP "无法写入或删除文件：$\r$\n$1$\r$\n$\r$\n它可能正被另一个程序使用。请关闭该程序，再点击“重试”；点击“取消”停止。" /SD IDCANCEL IDRETRY retry
        StrCpy $0 1
        Goto done
        retry:
        StrCpy $0 0
        done:
        Pop $1
    FunctionEnd
!macroend

; Writes (File) or deletes (Delete) one file, asking for 重试 or 取消 while it cannot;
; 取消 calls STOP.
!macro FileOrAsk UN COMMAND TARGET SOURCE STOP
    ${Do}
        ClearErrors
        !if "${COMMAND}" == "File"
            File "/oname=${TARGET}" "${SOURCE}"
        !else
            Delete "${TARGET}"
        !endif
        ${IfNot} ${Errors}
            ${Break}
        ${EndIf}
        Push "${TARGET}"
        Call ${UN}AskAfterFileFailure
        ${If} $0 == 1
            Call ${STOP}
        ${EndIf}
    ${Loop}
!macroend

; The documents beside the program, in every step that puts down or takes away its files (the
; program and the uninstaller have steps of their own): calls MACRO with each name.
!macro ForEachDocument MACRO
    !insertmacro ${MACRO} "LICENSE.txt"
    !insertmacro ${MACRO} "THIRD-PARTY.txt"
    !insertmacro ${MACRO} "说明.txt"
!macroend

; ---- the installer

!ifdef EXPORT_UNINSTALLER
Function FinishPageShow
FunctionEnd
Section
    WriteUninstaller "$TEMP\uninstall.exe" ; makes the uninstaller; this installer is never run
SectionEnd
!else
Var earlierCopy   ; the folder of an installed copy elsewhere, to remove; empty if none
Var newFolder     ; 1 when $INSTDIR held no program before this install

!insertmacro DefineProgramRuns ""

Function .onInit
    Call UntilProgramEnds
    ${If} $0 == 1
        SetErrorLevel ${EXIT_STOPPED}
        Quit
    ${EndIf}
FunctionEnd

; The picture beside the finish page: the largest rendition that fits the pane as it is (its
; size follows the dialog's font as much as the screen's resolution), unscaled so that it stays
; crisp, and centred; its white ground is the page's own.
Function FinishPageShow
    System::Call 'user32::GetClientRect(p $mui.FinishPage.Image, @r1)'
    System::Call '*$1(i, i, i .r2, i .r3)'
    ${If} $2 >= 328
    ${AndIf} $3 >= 628
        File "/oname=$PLUGINSDIR\wizard.bmp" "${STAGE}\wizard-192dpi.bmp"
        StrCpy $4 328
    ${ElseIf} $2 >= 246
    ${AndIf} $3 >= 471
        File "/oname=$PLUGINSDIR\wizard.bmp" "${STAGE}\wizard-144dpi.bmp"
        StrCpy $4 246
    ${Else}
        File "/oname=$PLUGINSDIR\wizard.bmp" "${STAGE}\wizard-96dpi.bmp"
        StrCpy $4 164
    ${EndIf}
    StrCpy $5 $mui.FinishPage.Image.Bitmap
    ${NSD_SetImage} $mui.FinishPage.Image "$PLUGINSDIR\wizard.bmp" $mui.FinishPage.Image.Bitmap
    ${NSD_FreeImage} $5
    IntOp $2 $2 - $4
    IntOp $2 $2 / 2
    System::Call 'user32::SetWindowPos(p $mui.FinishPage.Image, p 0, i $2, i 0, i 0, i 0, i 0x15)' ; SWP_NOSIZE|SWP_NOZORDER|SWP_NOACTIVATE
FunctionEnd

!macro DeleteWritten NAME
    Delete "$INSTDIR\${NAME}"
!macroend

; Stops the install: takes away what this install put down where nothing was before, and the
; entries when no program is left for them. The message has been shown.
Function InstallFailed
    ${If} $newFolder == 1
        Delete "$INSTDIR\vantrel.exe"
        !insertmacro ForEachDocument DeleteWritten
        Delete "$INSTDIR\uninstall.exe"
        RMDir "$INSTDIR"
        ${If} $earlierCopy == ""
        ${OrIfNot} ${FileExists} "$earlierCopy\vantrel.exe"
            Delete "$SMPROGRAMS\${SHORTCUT}.lnk"
            DeleteRegKey HKCU "${UNINSTALL_KEY}"
        ${EndIf}
    ${EndIf}
    SetErrorLevel ${EXIT_STOPPED}
    DetailPrint "安装已停止，没有完成。"
    Abort
FunctionEnd

!macro RemoveEarlier NAME
    !insertmacro FileOrAsk "" Delete "$earlierCopy\${NAME}" "" InstallFailed
!macroend
!macro Write NAME
    !insertmacro FileOrAsk "" File "$INSTDIR\${NAME}" "${STAGE}\${NAME}" InstallFailed
!macroend

Section "Vantrel"
    SetShellVarContext current
    ; The program may have been started since the first pages.
    Call UntilProgramEnds
    ${If} $0 == 1
        SetErrorLevel ${EXIT_STOPPED}
        DetailPrint "安装已取消，没有做任何更改。"
        Abort
    ${EndIf}

    StrCpy $newFolder 1
    ${If} ${FileExists} "$INSTDIR\vantrel.exe"
        StrCpy $newFolder 0
    ${EndIf}
    ; One program, one entry: a copy installed in another folder goes, program first, so that
    ; a copy that cannot be removed stays whole.
    ReadRegStr $earlierCopy HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $earlierCopy == "$INSTDIR"
    ${OrIfNot} ${FileExists} "$earlierCopy\vantrel.exe"
        StrCpy $earlierCopy ""
    ${EndIf}
    ${If} $earlierCopy != ""
        DetailPrint "删除之前安装在 $earlierCopy 的副本"
        !insertmacro RemoveEarlier "vantrel.exe"
        !insertmacro ForEachDocument RemoveEarlier
        !insertmacro RemoveEarlier "uninstall.exe"
        RMDir "$earlierCopy"
    ${EndIf}

    SetOutPath "$INSTDIR"
    ; The program first: it is the file a running or opened copy holds.
    !insertmacro Write "vantrel.exe"
    !insertmacro ForEachDocument Write
!ifdef UNINSTALLER
    !insertmacro FileOrAsk "" File "$INSTDIR\uninstall.exe" "${UNINSTALLER}" InstallFailed
!else
    WriteUninstaller "$INSTDIR\uninstall.exe"
!endif

    ; The entries last, once every file is in place.
    CreateShortCut "$SMPROGRAMS\${SHORTCUT}.lnk" "$INSTDIR\vantrel.exe" "" "$INSTDIR\vantrel.exe" 0
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${DISPLAY_NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vantrel.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd
!endif

; ---- the uninstaller (made in the first pass, put down as a file by the second)

!ifndef UNINSTALLER
!insertmacro DefineProgramRuns "un."

Function un.onInit
    Call un.UntilProgramEnds
    ${If} $0 == 1
        SetErrorLevel ${EXIT_STOPPED}
        Quit
    ${EndIf}
FunctionEnd

!macro Uninstall NAME
    !insertmacro FileOrAsk "un." Delete "$INSTDIR\${NAME}" "" un.UninstallFailed
!macroend

Function un.UninstallFailed
    SetErrorLevel ${EXIT_STOPPED}
    DetailPrint "卸载已停止，没有完成。"
    Abort
FunctionEnd

; Exactly what the installer put down; the program itself writes nothing. The program first:
; while it cannot go, nothing else does. The Start-menu entry goes with the program, the entry
; in Settings > Apps with the last file, so that the uninstall can be run again until then.
Section "Uninstall"
    SetShellVarContext current
    Call un.UntilProgramEnds
    ${If} $0 == 1
        SetErrorLevel ${EXIT_STOPPED}
        DetailPrint "卸载已取消，没有做任何更改。"
        Abort
    ${EndIf}
    !insertmacro Uninstall "vantrel.exe"
    Delete "$SMPROGRAMS\${SHORTCUT}.lnk"
    !insertmacro ForEachDocument Uninstall
    ; Run in place (uninstall.exe /S _?=FOLDER, as a script does to wait for its exit code), the
    ; uninstaller cannot delete itself: it leaves itself and its folder to the caller.
    ${If} $EXEDIR != $INSTDIR
        !insertmacro Uninstall "uninstall.exe"
        RMDir "$INSTDIR"
    ${EndIf}
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
!endif
