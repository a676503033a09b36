{ A program plugin in Free Pascal: the nine entry points of kind "Input",
  each under the boundary step, a panel (panel.pas) that DLLShow opens, and
  three kinds of message read: MSG_NEW, MSG_OPEN and MSG_SAVE as text,
  MSG_AUDIO_TIMECODE as an integer, MSG_PLUGINSCENE_STARTED as a scene's ID.
  Built with zephyra_pascal_plugin() (CMakeLists.txt), which generates the
  contract unit, the export list and the version resource. }
library pascalplugin;

{$ifdef FPC}{$mode delphi}{$endif}

uses
  ZephyraMemory, { first: the plugin's memory on the process heap }
  Windows, SysUtils, ZephyraContract, ZephyraValues, ZephyraBoundary, Panel;

procedure DLLCreate(SetDLLValues: TCallbackSetDLLValues; GetDLLValueEvent: TCallbackGetDLLValueEvent;
  GetDLLNames: TCallbackGetDLLNames; SetDLLValue: TCallbackSetDLLValue; SendMessage: TCallbackSendMessage); stdcall;
var
  Step: TKitPluginStep;
begin
  EnterPluginCode(Step);
  try
    Host.CallbackSetDLLValues := SetDLLValues;
    Host.CallbackGetDLLValueEvent := GetDLLValueEvent;
    Host.CallbackGetDLLNames := GetDLLNames;
    Host.CallbackSetDLLValue := SetDLLValue;
    Host.CallbackSendMessage := SendMessage;
    CreatePanel;
  except
    CatchAtBoundary(Step);
  end;
  LeavePluginCode(Step);
end;

procedure DLLStart; stdcall;
begin
end;

function DLLDestroy: Boolean; stdcall;
var
  Step: TKitPluginStep;
begin
  Result := True;
  EnterPluginCode(Step);
  try
    HidePanel;
    FillChar(Host, SizeOf(Host), 0); { no callback after DLLDestroy }
  except
    CatchAtBoundary(Step);
  end;
  LeavePluginCode(Step);
end;

function DLLIdentify: PAnsiChar; stdcall;
begin
  Result := KIT_KIND_PROGRAM_PLUGIN;
end;

function DLLGetVersion: PAnsiChar; stdcall;
begin
  Result := 'v1.0';
end;

function DLLGetName: PAnsiChar; stdcall;
begin
  Result := PanelTitle;
end;

procedure DLLShow; stdcall;
var
  Step: TKitPluginStep;
begin
  EnterPluginCode(Step);      { the host's x87 word noted, exceptions masked }
  try
    ShowPanel;
  except
    CatchAtBoundary(Step);    { any Pascal exception: its text kept }
  end;
  LeavePluginCode(Step);      { the word given back; a failure raised as KIT_EXCEPTION_CODE }
end;

procedure ReadChannel(Address, EndValue: LongInt; Name: PKitNameBlock);
begin
  ShowChannel('Kanal ' + AnsiString(IntToStr(Address)) + ' "' + ChannelName(Name) + '": ' +
    AnsiString(IntToStr(EndValue)));
end;

procedure DLLSendData(Address, StartValue, EndValue, FadeTimeMs: LongInt; Name: PKitNameBlock); stdcall;
var
  Step: TKitPluginStep;
begin
  EnterPluginCode(Step);
  try
    ReadChannel(Address, EndValue, Name);
  except
    CatchAtBoundary(Step);
  end;
  LeavePluginCode(Step);
end;

procedure ReadMessage(Msg: Byte; const Data1: TKitValue);
begin
  case Msg of
    MSG_NEW: ShowMessageText('MSG_NEW, ' + ValueToString(Data1));
    MSG_OPEN: ShowMessageText('MSG_OPEN, ' + ValueToString(Data1));
    MSG_SAVE: ShowMessageText('MSG_SAVE, ' + ValueToString(Data1));
    MSG_AUDIO_TIMECODE: ShowMessageText('Timecode ' + AnsiString(IntToStr(ValueToInteger(Data1))));
    MSG_PLUGINSCENE_STARTED: ShowMessageText('Szene gestartet: ' + ValueToString(Data1));
  end;
end;

procedure DLLSendMessage(Msg: TKitMsgSlot; Data1, Data2: TKitValue); stdcall;
var
  Step: TKitPluginStep;
begin
  EnterPluginCode(Step);
  try
    AdoptValue(Data1);
    try
      AdoptValue(Data2);
      try
        ReadMessage(Byte(Msg and $FF), Data1);
      finally
        ReleaseValue(Data2);
      end;
    finally
      ReleaseValue(Data1);
    end;
  except
    CatchAtBoundary(Step);
  end;
  LeavePluginCode(Step);
end;

{ The window belongs to the thread that made it: at process exit (DllParam
  set) that thread may be gone already. }
procedure ProcessDetach(Reserved: PtrInt);
begin
  if Reserved = 0 then DestroyPanel;
end;

{$I zephyra_exports.inc}

begin
  Dll_Process_Detach_Hook := ProcessDetach;
end.
