{ The plugin's Pascal memory (strings, dynamic arrays, objects, exception
  objects) on the process heap of the platform, block by block, as a C
  plugin's malloc has it.

  Free Pascal's own memory manager takes memory from the process heap in
  chunks of 32 KB to 1 MB and keeps up to four emptied chunks for later,
  with chunk sizes that double as it goes: a plugin that frees everything it
  allocated still makes the process heap grow for thousands of calls (a
  call that fails, with its exception object, message and stack trace,
  needs other block sizes than one that succeeds). A host or a checker that
  watches the process heap for leaks would see a leak that is not there,
  and miss a real one of a few hundred bytes behind it. Here every GetMem
  is one HeapAlloc and every FreeMem one HeapFree, so the heap holds what
  the plugin holds.

  Name this unit first in the library's uses clause: it must be in place
  before any other unit allocates, since a block goes back to the manager
  that made it. (The runtime's own early blocks, the command line for
  ParamStr, come from its heap directly and stay there.) Its finalization
  puts the runtime's manager back, for what the system unit frees last.

  Under Delphi the unit is empty: Delphi's memory manager is another, and
  this one has been tried with Free Pascal only. [any-thread] }
unit ZephyraMemory;

{$ifdef FPC}{$mode delphi}{$endif}

interface

implementation

{$ifdef FPC}

const
  HEAP_ZERO_MEMORY = $00000008;
  OutOfMemoryError = 203;

{ Declared here rather than taken from the Windows unit, so that nothing
  but the system unit comes before this unit's initialization. }
function GetProcessHeap: THandle; stdcall; external 'kernel32.dll';
function HeapAlloc(Heap: THandle; Flags: Cardinal; Bytes: PtrUInt): Pointer; stdcall; external 'kernel32.dll';
function HeapReAlloc(Heap: THandle; Flags: Cardinal; Block: Pointer; Bytes: PtrUInt): Pointer; stdcall;
  external 'kernel32.dll';
function HeapFree(Heap: THandle; Flags: Cardinal; Block: Pointer): LongBool; stdcall; external 'kernel32.dll';
function HeapSize(Heap: THandle; Flags: Cardinal; Block: Pointer): PtrUInt; stdcall; external 'kernel32.dll';

var
  Heap: THandle;
  RuntimeManager: TMemoryManager;

{ A block the platform could not give: run-time error 203, which SysUtils
  turns into EOutOfMemory, as the runtime's own manager does. }
function Given(Block: Pointer; Size: PtrUInt): Pointer;
begin
  if (Block = nil) and (Size > 0) and not ReturnNilIfGrowHeapFails then RunError(OutOfMemoryError);
  Result := Block;
end;

function PlatformGetMem(Size: PtrUInt): Pointer;
begin
  Result := Given(HeapAlloc(Heap, 0, Size), Size);
end;

function PlatformAllocMem(Size: PtrUInt): Pointer;
begin
  Result := Given(HeapAlloc(Heap, HEAP_ZERO_MEMORY, Size), Size);
end;

function PlatformFreeMem(P: Pointer): PtrUInt;
begin
  Result := 0;
  if P = nil then Exit;
  Result := HeapSize(Heap, 0, P);
  HeapFree(Heap, 0, P);
end;

function PlatformFreeMemSize(P: Pointer; Size: PtrUInt): PtrUInt;
begin
  Result := PlatformFreeMem(P);
end;

{ As the runtime's: size 0 frees and gives nil, nil allocates; a block that
  cannot grow stays as it was (and nil is the result). }
function PlatformReAllocMem(var P: Pointer; Size: PtrUInt): Pointer;
begin
  if Size = 0 then
  begin
    PlatformFreeMem(P);
    P := nil;
    Result := nil;
  end
  else if P = nil then
  begin
    P := PlatformGetMem(Size);
    Result := P;
  end
  else
  begin
    Result := Given(HeapReAlloc(Heap, 0, P, Size), Size);
    if Result <> nil then P := Result;
  end;
end;

function PlatformMemSize(P: Pointer): PtrUInt;
begin
  Result := HeapSize(Heap, 0, P);
end;

{ The thread and status routines stay the runtime's: they set up and report
  its heap, which keeps the early blocks. }
procedure InstallPlatformManager;
var
  Manager: TMemoryManager;
begin
  Heap := GetProcessHeap;
  GetMemoryManager(RuntimeManager);
  Manager := RuntimeManager;
  Manager.GetMem := PlatformGetMem;
  Manager.FreeMem := PlatformFreeMem;
  Manager.FreeMemSize := PlatformFreeMemSize;
  Manager.AllocMem := PlatformAllocMem;
  Manager.ReAllocMem := PlatformReAllocMem;
  Manager.MemSize := PlatformMemSize;
  SetMemoryManager(Manager);
end;

initialization
  InstallPlatformManager;

finalization
  SetMemoryManager(RuntimeManager);

{$endif}

end.
