{ ZephyraMemory: the Pascal memory of a module that names it first is the
  process heap's, block by block, and failures raised through the boundary
  step and caught as the platform's exception leave that heap as it was,
  however the calls before them used it. Prints each check that fails and
  "N passed, N failed"; exits with 1 when a check failed.
    platformheap.exe }
program platformheap;

{$mode delphi}

uses
  ZephyraMemory, Windows, SysUtils, ZephyraContract, ZephyraValues, ZephyraBoundary;

const
  Rounds = 1000;

var
  Passed, Failed: Integer;

function GetProcessHeaps(Count: DWORD; Heaps: PHandle): DWORD; stdcall; external 'kernel32.dll';

procedure Check(Holds: Boolean; const What: AnsiString);
begin
  if Holds then Inc(Passed)
  else
  begin
    WriteLn('FAIL: ', What);
    Inc(Failed);
  end;
end;

{ The bytes in use in all of the process's heaps, read with the walk that a
  host's leak check uses. }
function HeapBytesInUse: PtrUInt;
var
  Heaps: array[0..63] of THandle;
  Count, I: DWORD;
  Entry: TProcessHeapEntry;
begin
  Result := 0;
  Count := GetProcessHeaps(Length(Heaps), @Heaps[0]);
  if Count > DWORD(Length(Heaps)) then Count := Length(Heaps);
  for I := 0 to Count - 1 do
  begin
    if not HeapLock(Heaps[I]) then Continue;
    FillChar(Entry, SizeOf(Entry), 0);
    while HeapWalk(Heaps[I], Entry) do
      if (Entry.wFlags and PROCESS_HEAP_ENTRY_BUSY) <> 0 then Inc(Result, Entry.cbData);
    HeapUnlock(Heaps[I]);
  end;
end;

procedure BlocksComeFromTheProcessHeap;
var
  Block: PByte;
  I: Integer;
  Zeroed, Kept: Boolean;
begin
  GetMem(Block, 100);
  Check(HeapValidate(GetProcessHeap, 0, Block), 'GetMem gives a block of the process heap');
  Check(HeapSize(GetProcessHeap, 0, Block) = 100, 'the block has the 100 bytes asked for');
  Check(MemSize(Block) = 100, 'MemSize says 100');
  for I := 0 to 99 do Block[I] := I;
  ReallocMem(Block, 100000);
  Kept := True;
  for I := 0 to 99 do Kept := Kept and (Block[I] = I);
  Check(Kept and HeapValidate(GetProcessHeap, 0, Block), 'ReallocMem keeps the bytes, on the process heap');
  ReallocMem(Block, 0);
  Check(Block = nil, 'ReallocMem to 0 frees and gives nil');
  Block := AllocMem(5000);
  Zeroed := True;
  for I := 0 to 4999 do Zeroed := Zeroed and (Block[I] = 0);
  Check(Zeroed, 'AllocMem gives zeroed bytes');
  FreeMem(Block);
end;

{ One entry point's body: the step around a conversion that fails. }
procedure FailingEntryPoint(const Value: TKitValue);
var
  Step: TKitPluginStep;
begin
  EnterPluginCode(Step);
  try
    ValueToInteger(Value);
  except
    CatchAtBoundary(Step);
  end;
  LeavePluginCode(Step);
end;

{ The entry point called as a host calls it; the platform exception caught
  here as Free Pascal catches a foreign one. True when it was the kit's. }
function CallFailing(const Value: TKitValue): Boolean;
begin
  Result := False;
  try
    FailingEntryPoint(Value);
  except
    on E: EExternal do Result := E.ExceptionRecord^.ExceptionCode = KIT_EXCEPTION_CODE;
  end;
end;

{ A call that succeeds and holds a long text for a while, as a panel's
  label text does: other block sizes than a failure's. }
function LongTextCall: Integer;
var
  Text: AnsiString;
begin
  Text := 'MSG_NEW, ' + StringOfChar(AnsiChar('Z'), 300);
  Result := Length(Text);
end;

procedure FailuresLeaveTheHeapAsItWas;
var
  Value: TKitValue;
  Round, Raised, Characters: Integer;
  Before, After: PtrUInt;
begin
  FillChar(Value, SizeOf(Value), 0);
  MakeTextValue(Value, '{86F714CE-B376-45FB-847F-DCF81A4DB132}');
  { A warm-up: first-use allocations of the runtime and the platform. }
  Characters := 0;
  for Round := 1 to 10 do
  begin
    Inc(Characters, LongTextCall);
    CallFailing(Value);
  end;
  Before := HeapBytesInUse;
  Raised := 0;
  for Round := 1 to Rounds do
  begin
    if Round <= Rounds div 2 then Inc(Characters, LongTextCall);
    if CallFailing(Value) then Inc(Raised);
  end;
  After := HeapBytesInUse;
  ReleaseValue(Value);
  Check(Characters = 309 * (10 + Rounds div 2), 'every long text was built');
  Check(Raised = Rounds, AnsiString(Format('each of %d failures left as the kit''s exception (%d did)', [Rounds, Raised])));
  { Any leak per failure, however small, adds up to more than a byte each. }
  Check(After < Before + Rounds, AnsiString(Format('%d failures: heap %d -> %d bytes', [Rounds, Before, After])));
end;

begin
  BlocksComeFromTheProcessHeap;
  FailuresLeaveTheHeapAsItWas;
  WriteLn(Passed, ' passed, ', Failed, ' failed');
  if Failed > 0 then ExitCode := 1;
end.
