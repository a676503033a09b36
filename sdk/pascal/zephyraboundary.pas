{ The boundary between the host and a Pascal plugin: the floating-point step
  around the plugin's code and around each callback, and failures turned
  into the kit's platform exception, so no Pascal exception leaves an entry
  point. Every entry point's body runs like this:

    procedure DLLShow; stdcall;
    var
      Step: TKitPluginStep;
    begin
      EnterPluginCode(Step);
      try
        ... the plugin's own work ...
      except
        CatchAtBoundary(Step);
      end;
      LeavePluginCode(Step);
    end;

  EnterPluginCode notes the host's x87 control word and masks the six x87
  exceptions for the plugin's code (a host built with a VCL toolchain runs
  under 0x1372, which unmasks three: a NaN compared or a division by zero
  in the plugin would fault in the host's process). CatchAtBoundary keeps
  the text of the exception being handled; LeavePluginCode gives the host
  its word back and then, outside every try block, raises the platform
  exception (KIT_EXCEPTION_CODE, the text as parameters 0 and 1) when a
  failure was caught: after the except block, whose end frees the Pascal
  exception object. Free Pascal's frames on 32-bit Windows are the
  platform's own exception frames, so a string that the entry point keeps
  is released when the host's guard unwinds the frame.
  A window procedure runs the same step but ends it
  with LeaveWindowProcedure, which shows what it caught in the error box
  instead: nothing may leave a window procedure either.

  Each host callback runs under the host's word (CallHost*); a callback that
  fails raises a platform exception through the plugin's frames, which
  unwind (their finally blocks run) and reach the entry point's except.
  [ui-thread] }
unit ZephyraBoundary;

{$ifdef FPC}{$mode delphi}{$endif}
{$ifdef FPC}{$asmmode intel}{$endif}

interface

uses
  ZephyraContract;

const
  { The six x87 exception masks. }
  KIT_X87_EXCEPTIONS = $003F;
  { The longest failure text an entry point hands on; longer ones are cut. }
  KIT_BOUNDARY_TEXT = 1023;

type
  TKitPluginStep = record
    Found, Outer: Word;
    Failed: Boolean;
    Length: Integer;
    Text: array[0..KIT_BOUNDARY_TEXT] of AnsiChar;
  end;

  TKitHostStep = record
    Own, Host: Word;
  end;

var
  { The x87 control word of the host whose call is in progress while plugin
    code runs; 0 while host code runs. }
  KitHostX87Word: Word = 0;
  { The host's callbacks, kept from DLLCreate until DLLDestroy. }
  Host: THostCallbacks;

procedure EnterPluginCode(out Step: TKitPluginStep);
procedure CatchAtBoundary(var Step: TKitPluginStep);
procedure LeavePluginCode(var Step: TKitPluginStep);
{ Raises KIT_EXCEPTION_CODE with Length characters at Text (kept by the
  caller while the exception is dispatched). Never returns. }
procedure RaisePlatformFailure(Text: PAnsiChar; Length: Integer);
{ The end of a window procedure's step: the word given back, then a caught
  failure shown in the error box (its text with a full stop, the title as
  caption, an error icon, OK). }
procedure LeaveWindowProcedure(var Step: TKitPluginStep; const Title: AnsiString);

procedure EnterHostCode(out Call: TKitHostStep);
procedure LeaveHostCode(const Call: TKitHostStep);

{ The host callbacks, each under the host's floating-point word; nothing
  happens when the host gave no such callback (or after DLLDestroy). }
procedure CallHostSendMessage(Msg: Byte; const Data1, Data2: TKitValue);
procedure CallHostSetDLLValues(Address, StartValue, EndValue, FadeTimeMs, DelayMs: LongInt);
procedure CallHostGetDLLValueEvent(Address, Value: LongInt);
procedure CallHostGetDLLNames(Address: LongInt; Name: PAnsiChar);
function CallHostSetDLLValue(Address: LongInt): LongInt;

{ The name of a counted channel name: from byte 1 up to the first NUL, at
  most the 255 bytes after the count; empty when the count is 0 or the
  block is nil. }
function ChannelName(Name: PKitNameBlock): AnsiString;

function X87ControlWord: Word;
procedure LoadX87ControlWord(Word: Word);

implementation

uses
  Windows, SysUtils;

function X87ControlWord: Word; assembler;
var
  W: Word;
asm
  fnstcw W
  mov ax, W
end;

procedure LoadX87ControlWord(Word: Word); assembler;
var
  W: Word;
asm
  mov W, ax
  fldcw W
end;

function X87StatusWord: Word; assembler;
asm
  fnstsw ax
end;

procedure ClearX87Exceptions; assembler;
asm
  fnclex
end;

{ Gives the control word back: first clears the exception flags it unmasks
  (pending, they would fire in the next x87 instruction), then loads it if
  it differs. }
procedure RestoreX87ControlWord(Word: Word);
begin
  if ((Word and KIT_X87_EXCEPTIONS) <> KIT_X87_EXCEPTIONS) and
     ((X87StatusWord and not Word and KIT_X87_EXCEPTIONS) <> 0) then
    ClearX87Exceptions;
  if X87ControlWord <> Word then LoadX87ControlWord(Word);
end;

procedure EnterPluginCode(out Step: TKitPluginStep);
begin
  Step.Found := X87ControlWord;
  Step.Outer := KitHostX87Word;
  Step.Failed := False;
  Step.Length := 0;
  if KitHostX87Word = 0 then KitHostX87Word := Step.Found;
  if (Step.Found and KIT_X87_EXCEPTIONS) <> KIT_X87_EXCEPTIONS then
    LoadX87ControlWord(Step.Found or KIT_X87_EXCEPTIONS);
end;

procedure CatchAtBoundary(var Step: TKitPluginStep);
var
  Text: AnsiString;
  Caught: TObject;
begin
  Caught := ExceptObject;
  if Caught is Exception then
    Text := AnsiString(Exception(Caught).Message)
  else if Caught <> nil then
    Text := AnsiString(Caught.ClassName)
  else
    Text := '';
  if Text = '' then Text := 'Unbekannter Fehler';
  Step.Failed := True;
  Step.Length := Length(Text);
  if Step.Length > KIT_BOUNDARY_TEXT then Step.Length := KIT_BOUNDARY_TEXT;
  Move(PAnsiChar(Text)^, Step.Text[0], Step.Length);
  Step.Text[Step.Length] := #0;
end;

procedure LeavePluginCode(var Step: TKitPluginStep);
begin
  RestoreX87ControlWord(Step.Found);
  KitHostX87Word := Step.Outer;
  if Step.Failed then
  begin
    Step.Failed := False;
    RaisePlatformFailure(@Step.Text[0], Step.Length);
  end;
end;

procedure RaisePlatformFailure(Text: PAnsiChar; Length: Integer);
var
  Arguments: array[0..1] of ULONG_PTR;
begin
  Arguments[0] := ULONG_PTR(Text);
  if Length > KIT_MAX_RAISED_TEXT then Length := KIT_MAX_RAISED_TEXT;
  Arguments[1] := ULONG_PTR(Length);
  RaiseException(KIT_EXCEPTION_CODE, EXCEPTION_NONCONTINUABLE, 2, @Arguments[0]);
  { A noncontinuable exception never comes back here. }
  TerminateProcess(GetCurrentProcess, KIT_EXCEPTION_CODE);
end;

procedure LeaveWindowProcedure(var Step: TKitPluginStep; const Title: AnsiString);
var
  Text: AnsiString;
begin
  RestoreX87ControlWord(Step.Found);
  KitHostX87Word := Step.Outer;
  if not Step.Failed then Exit;
  Step.Failed := False;
  SetString(Text, PAnsiChar(@Step.Text[0]), Step.Length);
  MessageBoxA(0, PAnsiChar(Text + '.'), PAnsiChar(Title), MB_OK or MB_ICONERROR);
end;

procedure EnterHostCode(out Call: TKitHostStep);
begin
  Call.Own := X87ControlWord;
  Call.Host := KitHostX87Word;
  if KitHostX87Word <> 0 then RestoreX87ControlWord(KitHostX87Word);
  KitHostX87Word := 0;
end;

procedure LeaveHostCode(const Call: TKitHostStep);
begin
  RestoreX87ControlWord(Call.Own);
  KitHostX87Word := Call.Host;
end;

procedure CallHostSendMessage(Msg: Byte; const Data1, Data2: TKitValue);
var
  Call: TKitHostStep;
begin
  if not Assigned(Host.CallbackSendMessage) then Exit;
  EnterHostCode(Call);
  Host.CallbackSendMessage(Msg, Data1, Data2);
  LeaveHostCode(Call);
end;

procedure CallHostSetDLLValues(Address, StartValue, EndValue, FadeTimeMs, DelayMs: LongInt);
var
  Call: TKitHostStep;
begin
  if not Assigned(Host.CallbackSetDLLValues) then Exit;
  EnterHostCode(Call);
  Host.CallbackSetDLLValues(Address, StartValue, EndValue, FadeTimeMs, DelayMs);
  LeaveHostCode(Call);
end;

procedure CallHostGetDLLValueEvent(Address, Value: LongInt);
var
  Call: TKitHostStep;
begin
  if not Assigned(Host.CallbackGetDLLValueEvent) then Exit;
  EnterHostCode(Call);
  Host.CallbackGetDLLValueEvent(Address, Value);
  LeaveHostCode(Call);
end;

procedure CallHostGetDLLNames(Address: LongInt; Name: PAnsiChar);
var
  Call: TKitHostStep;
begin
  if not Assigned(Host.CallbackGetDLLNames) then Exit;
  EnterHostCode(Call);
  Host.CallbackGetDLLNames(Address, Name);
  LeaveHostCode(Call);
end;

function CallHostSetDLLValue(Address: LongInt): LongInt;
var
  Call: TKitHostStep;
begin
  Result := 0;
  if not Assigned(Host.CallbackSetDLLValue) then Exit;
  EnterHostCode(Call);
  Result := Host.CallbackSetDLLValue(Address);
  LeaveHostCode(Call);
end;

function ChannelName(Name: PKitNameBlock): AnsiString;
var
  Count: Integer;
begin
  Result := '';
  if (Name = nil) or (Name^[0] = 0) then Exit;
  Count := 0;
  while (Count < KIT_NAME_BLOCK_SIZE - 1) and (Name^[1 + Count] <> 0) do Inc(Count);
  SetString(Result, PAnsiChar(@Name^[1]), Count);
end;

end.
