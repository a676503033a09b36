{ The example's panel: a plain Win32 window with a track bar that sends
  MSG_GRAND_MASTER, a check box that sends MSG_AUDIO_MUTE, and labels that
  show what the host sent (the last channel of DLLSendData, the last
  message). Its window procedure runs under the boundary step, so nothing
  it raises leaves it; a failure is shown in the error box. [ui-thread] }
unit Panel;

{$ifdef FPC}{$mode delphi}{$endif}

interface

procedure CreatePanel;
procedure ShowPanel;
procedure HidePanel;
procedure DestroyPanel;
procedure ShowChannel(const Text: AnsiString);
procedure ShowMessageText(const Text: AnsiString);

const
  PanelTitle = 'Pascal-Plugin';

implementation

uses
  Windows, Messages, SysUtils, ZephyraContract, ZephyraValues, ZephyraBoundary;

const
  ClassName = 'ZephyraPascalPanel';
  TrackBarClass = 'msctls_trackbar32';
  TBM_GETPOS = WM_USER;
  TBM_SETRANGE = WM_USER + 6;
  ICC_BAR_CLASSES = $0004;
  GrandTrackBarId = 1;
  MuteCheckBoxId = 2;
  { A host sends every channel each frame, 512 calls in 22.7 ms at 44 frames
    a second: ShowChannel only keeps the text, and this timer shows the latest. }
  ChannelTimerId = 1;
  ChannelTimerMs = 100;

type
  TInitCommonControlsEx = record
    Size: DWORD;
    Classes: DWORD;
  end;

function InitCommonControlsEx(var Init: TInitCommonControlsEx): BOOL; stdcall;
  external 'comctl32.dll' name 'InitCommonControlsEx';

var
  Window, GrandTrackBar, MuteCheckBox, ChannelLabel, MessageLabel: HWND;
  Registered: Boolean;
  ChannelText: AnsiString;
  ChannelTextNew: Boolean;

{ A message to the host with the one-byte value 0 as Data2; the two values
  are released on every way out. }
procedure SendWithByteZero(Msg: Byte; var Data1: TKitValue);
var
  Data2: TKitValue;
begin
  FillChar(Data2, SizeOf(Data2), 0);
  try
    MakeByteValue(Data2, 0);
    CallHostSendMessage(Msg, Data1, Data2);
  finally
    ReleaseValue(Data1);
    ReleaseValue(Data2);
  end;
end;

procedure GrandTrackBarChange;
var
  Data1: TKitValue;
begin
  FillChar(Data1, SizeOf(Data1), 0);
  MakeIntegerValue(Data1, SendMessageA(GrandTrackBar, TBM_GETPOS, 0, 0));
  SendWithByteZero(MSG_GRAND_MASTER, Data1);
end;

procedure MuteCheckBoxClick;
var
  Data1: TKitValue;
begin
  FillChar(Data1, SizeOf(Data1), 0);
  MakeBooleanValue(Data1, SendMessageA(MuteCheckBox, BM_GETCHECK, 0, 0) = BST_CHECKED);
  SendWithByteZero(MSG_AUDIO_MUTE, Data1);
end;

function Dispatch(Handle: HWND; Msg: UINT; WParam: WPARAM; LParam: LPARAM): LRESULT;
begin
  Result := 0;
  case Msg of
    WM_HSCROLL:
      if HWND(LParam) = GrandTrackBar then GrandTrackBarChange;
    WM_COMMAND:
      if (LoWord(WParam) = MuteCheckBoxId) and (HiWord(WParam) = BN_CLICKED) then MuteCheckBoxClick;
    WM_CLOSE:
      ShowWindow(Handle, SW_HIDE);
    WM_TIMER:
      if (WParam = ChannelTimerId) and ChannelTextNew then
      begin
        ChannelTextNew := False;
        SetWindowTextA(ChannelLabel, PAnsiChar(ChannelText));
      end;
  else
    Result := DefWindowProcA(Handle, Msg, WParam, LParam);
  end;
end;

function PanelProc(Handle: HWND; Msg: UINT; WParam: WPARAM; LParam: LPARAM): LRESULT; stdcall;
var
  Step: TKitPluginStep;
begin
  Result := 0;
  EnterPluginCode(Step);
  try
    Result := Dispatch(Handle, Msg, WParam, LParam);
  except
    CatchAtBoundary(Step);
  end;
  LeaveWindowProcedure(Step, PanelTitle);
end;

function Child(const WindowClass, Caption: AnsiString; Style: DWORD; Left, Top, Width, Height, Id: Integer): HWND;
begin
  Result := CreateWindowExA(0, PAnsiChar(WindowClass), PAnsiChar(Caption), WS_CHILD or WS_VISIBLE or Style,
    Left, Top, Width, Height, Window, HMENU(Id), HInstance, nil);
end;

procedure CreatePanel;
var
  WindowClass: TWndClassA;
  Init: TInitCommonControlsEx;
begin
  if Window <> 0 then Exit;
  Init.Size := SizeOf(Init);
  Init.Classes := ICC_BAR_CLASSES;
  InitCommonControlsEx(Init);
  if not Registered then
  begin
    FillChar(WindowClass, SizeOf(WindowClass), 0);
    WindowClass.lpfnWndProc := @PanelProc;
    WindowClass.hInstance := HInstance;
    WindowClass.hCursor := LoadCursor(0, IDC_ARROW);
    WindowClass.hbrBackground := HBRUSH(COLOR_BTNFACE + 1);
    WindowClass.lpszClassName := ClassName;
    if RegisterClassA(WindowClass) = 0 then raise EKitFailure.Create('Die Fensterklasse des Panels fehlt');
    Registered := True;
  end;
  Window := CreateWindowExA(0, ClassName, PanelTitle, WS_OVERLAPPED or WS_CAPTION or WS_SYSMENU,
    Integer(CW_USEDEFAULT), Integer(CW_USEDEFAULT), 320, 200, 0, 0, HInstance, nil);
  if Window = 0 then raise EKitFailure.Create('Das Panel konnte nicht angelegt werden');
  Child('STATIC', 'Grand', 0, 10, 12, 60, 20, 0);
  GrandTrackBar := Child(TrackBarClass, '', WS_TABSTOP, 70, 8, 220, 30, GrandTrackBarId);
  SendMessageA(GrandTrackBar, TBM_SETRANGE, 1, MakeLong(0, 255));
  MuteCheckBox := Child('BUTTON', 'Audio mute', BS_AUTOCHECKBOX or WS_TABSTOP, 10, 48, 200, 20, MuteCheckBoxId);
  ChannelLabel := Child('STATIC', 'Kein Kanal', 0, 10, 80, 290, 20, 0);
  MessageLabel := Child('STATIC', 'Keine Nachricht', 0, 10, 108, 290, 20, 0);
  SetTimer(Window, ChannelTimerId, ChannelTimerMs, nil);
end;

procedure ShowPanel;
begin
  if Window <> 0 then ShowWindow(Window, SW_SHOW);
end;

procedure HidePanel;
begin
  if Window <> 0 then ShowWindow(Window, SW_HIDE);
end;

procedure DestroyPanel;
begin
  if Window <> 0 then DestroyWindow(Window);
  Window := 0;
  if Registered then UnregisterClassA(ClassName, HInstance);
  Registered := False;
end;

procedure ShowChannel(const Text: AnsiString);
begin
  ChannelText := Text;
  ChannelTextNew := True;
end;

procedure ShowMessageText(const Text: AnsiString);
begin
  if MessageLabel <> 0 then SetWindowTextA(MessageLabel, PAnsiChar(Text));
end;

end.
