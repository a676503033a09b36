{ The conversion cases of tests/values/value_cases.txt, which the C value
  library's tests run too, through the Pascal units: each value built as a
  sender builds it, adopted as a receiver adopts it, converted to its text
  and integer forms. Prints each case that differs and "N passed, N failed";
  exits with 1 when a case failed or the table could not be read.
    valuecases.exe value_cases.txt }
program valuecases;

{$mode delphi}

uses
  SysUtils, ZephyraContract, ZephyraValues;

var
  Passed, Failed: Integer;

function Unmarked(const Field: AnsiString): AnsiString;
begin
  if Field = '<empty>' then Result := '' else Result := Field;
end;

procedure Build(const Kind, Input: AnsiString; var Value: TKitValue);
var
  Dots: Integer;
begin
  if Kind = 'integer' then MakeIntegerValue(Value, StrToInt(string(Input)))
  else if Kind = 'byte' then MakeByteValue(Value, StrToInt(string(Input)))
  else if Kind = 'boolean' then MakeBooleanValue(Value, Input = 'true')
  else if Kind = 'text' then MakeTextValue(Value, Unmarked(Input))
  else if Kind = 'array' then
  begin
    Dots := Pos('..', Input);
    MakeArrayValue(Value, StrToInt(string(Copy(Input, 1, Dots - 1))), StrToInt(string(Copy(Input, Dots + 2, 50))));
  end
  else if Kind <> 'empty' then raise Exception.Create('unknown kind ' + string(Kind));
end;

procedure Expect(Line: Integer; const What, Expected, Got: AnsiString);
begin
  if Expected = Got then Exit;
  WriteLn('value_cases.txt:', Line, ': ', What, ': expected "', Expected, '", got "', Got, '"');
  Inc(Failed);
end;

{ The text form, or <fail> with the failure's text after a blank. }
function TextForm(const Value: TKitValue): AnsiString;
begin
  try
    Result := ValueToString(Value);
    if Result = '' then Result := '<empty>';
  except
    on E: EKitFailure do Result := '<fail>';
  end;
end;

function IntegerForm(const Value: TKitValue; out Failure: AnsiString): AnsiString;
begin
  Failure := '';
  try
    Result := AnsiString(IntToStr(ValueToInteger(Value)));
  except
    on E: EKitFailure do
    begin
      Result := '<fail>';
      Failure := AnsiString(E.Message);
    end;
  end;
end;

procedure RunCase(Line: Integer; const Fields: array of AnsiString);
var
  Sent, Received: TKitValue;
  Failure: AnsiString;
  FailedBefore: Integer;
begin
  FailedBefore := Failed;
  FillChar(Sent, SizeOf(Sent), 0);
  Build(Fields[0], Fields[1], Sent);
  Received := Sent; { the image the callee gets }
  AdoptValue(Received);
  Expect(Line, Fields[0] + ' "' + Fields[1] + '" as text', Fields[2], TextForm(Received));
  Expect(Line, Fields[0] + ' "' + Fields[1] + '" as integer', Fields[3], IntegerForm(Received, Failure));
  if (Fields[3] = '<fail>') and (Fields[0] = 'text') then
    Expect(Line, 'the failure''s text', '''' + Unmarked(Fields[1]) + ''' ist kein g'#$FC'ltiger Integerwert', Failure);
  ReleaseValue(Received);
  ReleaseValue(Sent);
  if Failed = FailedBefore then Inc(Passed);
end;

var
  Table: TextFile;
  Line: AnsiString;
  Number, Bar, Count: Integer;
  Fields: array[0..3] of AnsiString;
begin
  AssignFile(Table, ParamStr(1));
  Reset(Table);
  Number := 0;
  while not Eof(Table) do
  begin
    ReadLn(Table, Line);
    Inc(Number);
    if (Line = '') or (Line[1] = '#') then Continue;
    Count := 0;
    while Count < 3 do
    begin
      Bar := Pos('|', Line);
      if Bar = 0 then Break;
      Fields[Count] := Copy(Line, 1, Bar - 1);
      Delete(Line, 1, Bar);
      Inc(Count);
    end;
    Fields[3] := Line;
    if Count <> 3 then
    begin
      WriteLn('value_cases.txt:', Number, ': not four fields');
      Inc(Failed);
      Continue;
    end;
    RunCase(Number, Fields);
  end;
  CloseFile(Table);
  if Passed < 30 then
  begin
    WriteLn('only ', Passed, ' cases passed: the table was not read whole');
    Inc(Failed);
  end;
  if TextHeapBlocks <> 0 then
  begin
    WriteLn(TextHeapBlocks, ' text blocks left in the heap after every case was released');
    Inc(Failed);
  end;
  WriteLn(Passed, ' passed, ', Failed, ' failed');
  if Failed > 0 then Halt(1);
end.
