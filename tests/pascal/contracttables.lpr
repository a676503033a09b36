{ The entry-point table and the message catalogue as the generated unit
  ZephyraContract holds them, one row a line, in the form contract_tables.c
  prints them from the C headers: the test compares the two outputs. }
program contracttables;

{$mode delphi}

uses
  ZephyraContract;

const
  Results: array[TKitEntryResult] of AnsiString = ('NONE', 'BOOLEAN', 'TEXT');
  Rules: array[TKitExportRule] of AnsiString = ('REQUIRED', 'OPTIONAL', 'EXTRA', 'UNUSED');
  Directions: array[TKitDirection] of AnsiString = ('TO_HOST', 'TO_PLUGIN', 'BOTH');
  Data: array[TKitMessageData] of AnsiString = ('INTEGER', 'BYTE', 'BOOLEAN', 'TEXT', 'ARRAY', 'TEXT_FORM',
    'INTEGER_FORM', 'NOT_READ', 'BYTE_TO_HOST');

var
  I: Integer;
begin
  for I := Low(KitEntryPoints) to High(KitEntryPoints) do
    with KitEntryPoints[I] do
      WriteLn('entry ', Name, ' [', Alternative, '] ', ArgumentBytes, ' ', Results[Result], ' ', Rules[ProgramPlugin],
        ' ', Rules[OutputPlugin]);
  for I := Low(KitMessages) to High(KitMessages) do
    with KitMessages[I] do
      WriteLn('message ', Name, ' ', Number, ' ', Directions[Direction], ' ', Data[Data1], ' ', Data[Data2], ' ', Low,
        ' ', High);
  WriteLn('limits ', KIT_CHANNEL_COUNT, ' ', KIT_NAME_BLOCK_SIZE, ' ', KIT_NAME_MAX_CHARS, ' ', KIT_KIND_PROGRAM_PLUGIN,
    ' ', KIT_KIND_OUTPUT_PLUGIN);
  WriteLn('values ', VT_ANSITEXT, ' ', KIT_CONSTANT_TEXT_BLOCK, ' ', KIT_EXCEPTION_CODE, ' ', KIT_MAX_RAISED_TEXT,
    ' ', SizeOf(TKitValue), ' ', SizeOf(TKitNameBlock));
end.
