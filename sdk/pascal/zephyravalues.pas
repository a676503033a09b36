{ Message values in Pascal: building, adopting, releasing and reading the
  16-byte values that travel as Data1 and Data2, by the same rules as the
  kit's C value library (zephyra/messagevalue.h), so a Pascal plugin and a
  host in C treat every value alike.

  Counted text block: count and length (TKitTextBlockHeader) right before
  the characters, a NUL after them; a text (PAnsiChar) below is the address
  of the characters, nil for the empty text. Blocks come from a private heap
  of this module and only blocks of that heap are freed; counts change with
  interlocked operations. A constant block (count KIT_CONSTANT_TEXT_BLOCK)
  is never counted or freed.

  Ownership across a call: the caller pushes a plain image of its values,
  keeps them for the call and releases them afterwards. The callee's first
  step is AdoptValue on Data1, then Data2; it releases both with
  ReleaseValue on every way out (try..finally). A receiver that keeps a text
  beyond the call keeps a copy (ValueToString), never the sender's block.

  Failures raise EKitFailure, a Pascal exception: run the plugin's code
  under the boundary step (ZephyraBoundary), which turns it into the kit's
  platform exception at the entry point. A builder that fails leaves its
  target as it was. [ui-thread] }
unit ZephyraValues;

{$ifdef FPC}{$mode delphi}{$endif}

interface

uses
  SysUtils, ZephyraContract;

type
  EKitFailure = class(Exception);

{ Counted texts. }
function NewText(Chars: PAnsiChar; Length: Integer): PAnsiChar;
function ShareText(Text: PAnsiChar): PAnsiChar;
procedure ReleaseText(Text: PAnsiChar);
function TextLength(Text: PAnsiChar): Integer;
function TextToString(Text: PAnsiChar): AnsiString;

{ Builders: each releases what the target holds, then writes the type code
  and payload on 16 zero bytes. The target must hold a value (16 zero bytes
  will do). }
procedure MakeIntegerValue(var Target: TKitValue; Value: LongInt);
procedure MakeByteValue(var Target: TKitValue; Value: Byte);
procedure MakeBooleanValue(var Target: TKitValue; Flag: Boolean);
procedure MakeTextValue(var Target: TKitValue; const Text: AnsiString);
procedure MakeArrayValue(var Target: TKitValue; LowerBound, UpperBound: LongInt);
procedure SetArrayElement(var Target: TKitValue; Index, Value: LongInt);
function ArrayElement(const Value: TKitValue; Index: LongInt): LongInt;

{ Passing values across a call. }
procedure AdoptValue(var Value: TKitValue);
procedure ReleaseValue(var Value: TKitValue);

{ Reading values. ValueToText gives a counted text the caller releases with
  ReleaseText (a text value: a reference on the same block); ValueToString
  a copy of it. }
function ValueToText(const Value: TKitValue): PAnsiChar;
function ValueToString(const Value: TKitValue): AnsiString;
function ValueToInteger(const Value: TKitValue): LongInt;

{ The text-to-integer conversion of every number field: optional leading
  blanks, optional sign, decimal digits, or hexadecimal digits after "$",
  "x", "X", "0x", "0X"; nothing after the digits; signed 32-bit range. }
function TryTextToInteger(Chars: PAnsiChar; Length: Integer; out Value: LongInt): Boolean;
function TextToInteger(const Text: AnsiString): LongInt;

{ Observation: the blocks in use in this module's text heap. }
function TextHeapBlocks: Integer;

implementation

uses
  Windows, ZephyraPlatform;

const
  NoMemoryText = 'Nicht gen'#$FC'gend Arbeitsspeicher';

var
  TextHeap: THandle = 0;

procedure Fail(const Text: AnsiString);
begin
  raise EKitFailure.Create(string(Text));
end;

procedure FailNotAnInteger(Chars: PAnsiChar; Length: Integer);
var
  Text: AnsiString;
begin
  SetString(Text, Chars, Length);
  Fail(''''+ Text + ''' ist kein g'#$FC'ltiger Integerwert');
end;

procedure FailNoForm(VType: Word; const Form: AnsiString);
begin
  Fail('Ung'#$FC'ltige Typumwandlung: ein Wert vom Typ 0x' + AnsiString(IntToHex(VType, 4)) + ' hat keine ' + Form);
end;

{ ---- Counted texts ---- }

function HeaderOf(Text: PAnsiChar): PKitTextBlockHeader;
begin
  Result := PKitTextBlockHeader(Text - SizeOf(TKitTextBlockHeader));
end;

function HeapOfTexts: THandle;
begin
  if TextHeap = 0 then TextHeap := HeapCreate(0, 0, 0);
  Result := TextHeap;
end;

function NewTextSpace(Length: Integer): PAnsiChar;
var
  Header: PKitTextBlockHeader;
begin
  Result := nil;
  if Length <= 0 then Exit;
  if Length > High(LongInt) - SizeOf(TKitTextBlockHeader) - 1 then Fail('Der Text ist zu lang');
  Header := HeapAlloc(HeapOfTexts, 0, SizeOf(TKitTextBlockHeader) + Length + 1);
  if Header = nil then Fail(NoMemoryText);
  Header^.Count := 1;
  Header^.Length := Length;
  Result := PAnsiChar(Header) + SizeOf(TKitTextBlockHeader);
  Result[Length] := #0;
end;

function NewText(Chars: PAnsiChar; Length: Integer): PAnsiChar;
begin
  Result := NewTextSpace(Length);
  if Result <> nil then Move(Chars^, Result^, Length);
end;

function IsConstantText(Text: PAnsiChar): Boolean;
begin
  Result := HeaderOf(Text)^.Count = KIT_CONSTANT_TEXT_BLOCK;
end;

function ShareText(Text: PAnsiChar): PAnsiChar;
begin
  if Text = nil then
    Result := nil
  else if IsConstantText(Text) then
    Result := NewText(Text, TextLength(Text))
  else
  begin
    InterlockedIncrement(HeaderOf(Text)^.Count);
    Result := Text;
  end;
end;

procedure ReleaseText(Text: PAnsiChar);
var
  Header: PKitTextBlockHeader;
begin
  if (Text = nil) or IsConstantText(Text) then Exit;
  Header := HeaderOf(Text);
  { Another module's block is left alone: its heap is not ours to free in. }
  if (InterlockedDecrement(Header^.Count) = 0) and HeapValidate(HeapOfTexts, 0, Header) then
    HeapFree(HeapOfTexts, 0, Header);
end;

function TextLength(Text: PAnsiChar): Integer;
begin
  if Text = nil then Result := 0 else Result := HeaderOf(Text)^.Length;
end;

function TextToString(Text: PAnsiChar): AnsiString;
begin
  SetString(Result, Text, TextLength(Text));
end;

function TextHeapBlocks: Integer;
var
  Entry: TProcessHeapEntry;
begin
  Result := 0;
  if (TextHeap = 0) or not HeapLock(TextHeap) then Exit;
  FillChar(Entry, SizeOf(Entry), 0);
  while HeapWalk(TextHeap, Entry) do
    if (Entry.wFlags and PROCESS_HEAP_ENTRY_BUSY) <> 0 then Inc(Result);
  HeapUnlock(TextHeap);
end;

{ ---- Building ---- }

function OwnsPlatformData(VType: Word): Boolean;
begin
  if (VType and VT_BYREF) <> 0 then Result := False
  else if (VType and VT_ARRAY) <> 0 then Result := True
  else Result := (VType = VT_BSTR) or (VType = VT_DISPATCH) or (VType = VT_UNKNOWN) or (VType = VT_RECORD);
end;

procedure Rebuild(var Target: TKitValue; VType: Word);
begin
  ReleaseValue(Target);
  Target.VType := VType;
end;

procedure MakeIntegerValue(var Target: TKitValue; Value: LongInt);
begin
  Rebuild(Target, VT_I4);
  Target.IntegerValue := Value;
end;

procedure MakeByteValue(var Target: TKitValue; Value: Byte);
begin
  Rebuild(Target, VT_UI1);
  Target.ByteValue := Value;
end;

procedure MakeBooleanValue(var Target: TKitValue; Flag: Boolean);
begin
  Rebuild(Target, VT_BOOL);
  if Flag then Target.BooleanWord := $FFFF;
end;

procedure MakeTextValue(var Target: TKitValue; const Text: AnsiString);
var
  Block: PAnsiChar;
begin
  Block := NewText(PAnsiChar(Text), Length(Text));
  Rebuild(Target, VT_ANSITEXT);
  Target.Text := Block;
end;

procedure MakeArrayValue(var Target: TKitValue; LowerBound, UpperBound: LongInt);
var
  Count: Int64;
  Bound: TKitSafeArrayBound;
  SafeArray: Pointer;
begin
  { The platform computes the size in 32 bits: a count whose bytes do not
    fit would wrap into a small array. }
  Count := Int64(UpperBound) - LowerBound + 1;
  SafeArray := nil;
  if (Count >= 0) and (Count <= High(Cardinal) div 4) then
  begin
    Bound.Elements := Cardinal(Count);
    Bound.LowerBound := LowerBound;
    SafeArray := ZephyraPlatform.SafeArrayCreate(VT_I4, 1, Bound);
  end;
  if SafeArray = nil then
    Fail('Das Array [' + AnsiString(IntToStr(LowerBound)) + '..' + AnsiString(IntToStr(UpperBound)) +
      '] konnte nicht angelegt werden');
  Rebuild(Target, KIT_INTEGER_ARRAY);
  Target.SafeArray := SafeArray;
end;

procedure RequireIntegerArray(const Value: TKitValue);
begin
  if (Value.VType <> KIT_INTEGER_ARRAY) or (Value.SafeArray = nil) or (SafeArrayGetDim(Value.SafeArray) <> 1) then
    Fail('Der Wert ist kein Array ganzer Zahlen');
end;

procedure SetArrayElement(var Target: TKitValue; Index, Value: LongInt);
begin
  RequireIntegerArray(Target);
  if SafeArrayPutElement(Target.SafeArray, Index, Value) < 0 then
    Fail('Das Arrayelement ' + AnsiString(IntToStr(Index)) + ' konnte nicht gesetzt werden');
end;

function ArrayElement(const Value: TKitValue; Index: LongInt): LongInt;
begin
  RequireIntegerArray(Value);
  Result := 0;
  if SafeArrayGetElement(Value.SafeArray, Index, Result) < 0 then
    Fail('Das Arrayelement ' + AnsiString(IntToStr(Index)) + ' konnte nicht gelesen werden');
end;

{ ---- Passing ---- }

function OwnsNothing(VType: Word): Boolean;
begin
  Result := (VType = VT_EMPTY) or (VType = VT_I4) or (VType = VT_UI1) or (VType = VT_BOOL);
end;

procedure AdoptValue(var Value: TKitValue);
var
  Copy: TKitValue;
  VType: Word;
begin
  if OwnsNothing(Value.VType) then Exit;
  if Value.VType = VT_ANSITEXT then
  begin
    { A failed adoption leaves the value empty: the image is still the
      caller's, so there is nothing of ours to release. }
    try
      Value.Text := ShareText(Value.Text);
    except
      FillChar(Value, SizeOf(Value), 0);
      raise;
    end;
  end
  else if OwnsPlatformData(Value.VType) then
  begin
    FillChar(Copy, SizeOf(Copy), 0);
    VType := Value.VType;
    if VariantCopy(Copy, Value) >= 0 then
      Value := Copy
    else
    begin
      FillChar(Value, SizeOf(Value), 0);
      Fail('Der Wert vom Typ 0x' + AnsiString(IntToHex(VType, 4)) + ' konnte nicht '#$FC'bernommen werden');
    end;
  end;
end;

procedure ReleaseValue(var Value: TKitValue);
begin
  if Value.VType = VT_ANSITEXT then
    ReleaseText(Value.Text)
  else if OwnsPlatformData(Value.VType) then
    VariantClear(Value);
  FillChar(Value, SizeOf(Value), 0);
end;

{ ---- Reading ---- }

function WholeNumberOf(const Value: TKitValue; out Number: Int64): Boolean;
begin
  Result := True;
  case Value.VType of
    VT_I1: Number := ShortInt(Value.ByteValue);
    VT_UI1: Number := Value.ByteValue;
    VT_I2: Number := SmallInt(Value.BooleanWord);
    VT_UI2: Number := Value.BooleanWord;
    VT_I4: Number := Value.IntegerValue;
    VT_UI4: Number := Cardinal(Value.IntegerValue);
    VT_I8: Number := PInt64(@Value.Payload)^;
  else
    Result := False;
  end;
end;

function TextFromWide(Chars: PWideChar; Length: Integer): PAnsiChar;
var
  Bytes: Integer;
begin
  Result := nil;
  if Length = 0 then Exit;
  Bytes := WideCharToMultiByte(CP_ACP, 0, Chars, Length, nil, 0, nil, nil);
  Result := NewTextSpace(Bytes);
  if Bytes > 0 then WideCharToMultiByte(CP_ACP, 0, Chars, Length, Result, Bytes, nil, nil);
end;

{ Takes over a BSTR that a platform routine returned. }
function TextFromBstr(Text: TKitBstr): PAnsiChar;
begin
  try
    Result := TextFromWide(Text, SysStringLen(Text));
  finally
    SysFreeString(Text);
  end;
end;

procedure FailOnPlatformFailure(Outcome: HRESULT; VType: Word);
begin
  if Outcome = KIT_E_OUTOFMEMORY then Fail(NoMemoryText);
  if Outcome < 0 then FailNoForm(VType, 'Textform');
end;

function PlatformText(const Value: TKitValue): PAnsiChar;
var
  Converted: TKitValue;
  Outcome: HRESULT;
  Text: TKitBstr;
begin
  FillChar(Converted, SizeOf(Converted), 0);
  Outcome := VariantChangeTypeEx(Converted, Value, LOCALE_USER_DEFAULT, 0, VT_BSTR);
  Text := nil;
  if Converted.VType = VT_BSTR then Text := TKitBstr(Converted.Text);
  if Outcome < 0 then
  begin
    SysFreeString(Text);
    FailOnPlatformFailure(Outcome, Value.VType);
  end;
  Result := TextFromBstr(Text);
end;

function BooleanText(Flag: WordBool): PAnsiChar;
var
  Text: TKitBstr;
  Outcome: HRESULT;
begin
  Text := nil;
  Outcome := VarBstrFromBool(Flag, LOCALE_USER_DEFAULT, 0, Text);
  if Outcome < 0 then
  begin
    SysFreeString(Text);
    FailOnPlatformFailure(Outcome, VT_BOOL);
  end;
  Result := TextFromBstr(Text);
end;

function ValueToText(const Value: TKitValue): PAnsiChar;
var
  Whole: Int64;
  Digits: AnsiString;
begin
  if WholeNumberOf(Value, Whole) then
  begin
    Digits := AnsiString(IntToStr(Whole));
    Result := NewText(PAnsiChar(Digits), Length(Digits));
    Exit;
  end;
  case Value.VType of
    VT_EMPTY: Result := nil;
    VT_ANSITEXT: Result := ShareText(Value.Text);
    VT_BOOL: Result := BooleanText(Value.BooleanWord <> 0);
    VT_R4, VT_R8, VT_CY, VT_DATE: Result := PlatformText(Value);
    VT_BSTR: Result := TextFromWide(PWideChar(Value.Text), SysStringLen(TKitBstr(Value.Text)));
  else
    FailNoForm(Value.VType, 'Textform');
    Result := nil;
  end;
end;

function ValueToString(const Value: TKitValue): AnsiString;
var
  Text: PAnsiChar;
begin
  Text := ValueToText(Value);
  try
    Result := TextToString(Text);
  finally
    ReleaseText(Text);
  end;
end;

{ The text as a NUL-terminated wide string for the platform's readers. }
function WideOf(Chars: PAnsiChar; Length: Integer): WideString;
var
  WideLength: Integer;
begin
  Result := '';
  if Length = 0 then Exit;
  WideLength := MultiByteToWideChar(CP_ACP, 0, Chars, Length, nil, 0);
  SetLength(Result, WideLength);
  if WideLength > 0 then MultiByteToWideChar(CP_ACP, 0, Chars, Length, PWideChar(Result), WideLength);
end;

function EqualsIgnoringCase(Chars: PAnsiChar; Length: Integer; const Word: AnsiString): Boolean;
var
  Text: AnsiString;
begin
  SetString(Text, Chars, Length);
  Result := LowerCase(Text) = LowerCase(Word);
end;

{ A text's integer form: the platform's reading of a number, then ours, then
  a boolean word (1 for true). }
function TextToIntegerForm(Chars: PAnsiChar; Length: Integer): LongInt;
var
  Wide: WideString;
  Number: LongInt;
  Flag: WordBool;
  Outcome: HRESULT;
  PlatformMayRead: Boolean;
begin
  { The platform would stop at a NUL inside the text. }
  PlatformMayRead := (Length = 0) or (StrLen(Chars) >= Cardinal(Length));
  if PlatformMayRead then
  begin
    Wide := WideOf(Chars, Length);
    Outcome := VarI4FromStr(PWideChar(Wide), LOCALE_USER_DEFAULT, 0, Number);
    if Outcome = DISP_E_OVERFLOW then FailNotAnInteger(Chars, Length);
    if Outcome >= 0 then
    begin
      Result := Number;
      Exit;
    end;
  end;
  if TryTextToInteger(Chars, Length, Number) then
  begin
    Result := Number;
    Exit;
  end;
  if PlatformMayRead and (VarBoolFromStr(PWideChar(Wide), LOCALE_USER_DEFAULT, 0, Flag) >= 0) then
  begin
    if Flag then Result := 1 else Result := 0;
    Exit;
  end;
  if EqualsIgnoringCase(Chars, Length, 'True') then Result := 1
  else if EqualsIgnoringCase(Chars, Length, 'False') then Result := 0
  else
  begin
    FailNotAnInteger(Chars, Length);
    Result := 0;
  end;
end;

{ To the nearest integer, a half to the even neighbour. }
function RoundHalfEven(Number: Double): Double;
var
  Below, Fraction: Double;
begin
  Below := Int(Number);
  if Below > Number then Below := Below - 1;
  Fraction := Number - Below;
  if (Fraction > 0.5) or ((Fraction = 0.5) and (Frac(Below / 2) <> 0)) then
    Result := Below + 1
  else
    Result := Below;
end;

function FractionalNumberOf(const Value: TKitValue): Double;
begin
  case Value.VType of
    VT_R4: Result := PSingle(@Value.Payload)^;
    VT_CY: Result := PInt64(@Value.Payload)^ / 10000.0;
  else
    Result := PDouble(@Value.Payload)^;
  end;
end;

function ValueToInteger(const Value: TKitValue): LongInt;
var
  Whole: Int64;
  Rounded: Double;
  Text: PAnsiChar;
  Digits: AnsiString;
begin
  if WholeNumberOf(Value, Whole) then
  begin
    if (Whole < Low(LongInt)) or (Whole > High(LongInt)) then
    begin
      Digits := AnsiString(IntToStr(Whole));
      FailNotAnInteger(PAnsiChar(Digits), Length(Digits));
    end;
    Result := LongInt(Whole);
    Exit;
  end;
  Result := 0;
  case Value.VType of
    VT_EMPTY: Result := 0;
    VT_BOOL: if Value.BooleanWord <> 0 then Result := -1;
    VT_ANSITEXT: Result := TextToIntegerForm(Value.Text, TextLength(Value.Text));
    VT_BSTR, VT_R4, VT_R8, VT_CY, VT_DATE:
      begin
        if Value.VType <> VT_BSTR then
        begin
          Rounded := RoundHalfEven(FractionalNumberOf(Value));
          if (Rounded >= Low(LongInt)) and (Rounded <= High(LongInt)) then
          begin
            Result := Trunc(Rounded);
            Exit;
          end;
        end;
        { A text, or a number outside 32 bits named by its text form. }
        Text := ValueToText(Value);
        try
          if Value.VType = VT_BSTR then
            Result := TextToIntegerForm(Text, TextLength(Text))
          else
            FailNotAnInteger(Text, TextLength(Text));
        finally
          ReleaseText(Text);
        end;
      end;
  else
    FailNoForm(Value.VType, 'Integerform');
  end;
end;

function DigitValue(C: AnsiChar; Base: Integer): Integer;
begin
  case C of
    '0'..'9': Result := Ord(C) - Ord('0');
    'a'..'f': Result := Ord(C) - Ord('a') + 10;
    'A'..'F': Result := Ord(C) - Ord('A') + 10;
  else
    Result := -1;
  end;
  if Result >= Base then Result := -1;
end;

{ Length of the hexadecimal prefix at At ("$", "x", "X", "0x", "0X"), or 0. }
function HexPrefixLength(Chars: PAnsiChar; Length, At: Integer): Integer;
begin
  Result := 0;
  if At >= Length then Exit;
  if Chars[At] in ['$', 'x', 'X'] then Result := 1
  else if (Chars[At] = '0') and (At + 1 < Length) and (Chars[At + 1] in ['x', 'X']) then Result := 2;
end;

function TryTextToInteger(Chars: PAnsiChar; Length: Integer; out Value: LongInt): Boolean;
const
  Limit = Int64(1) shl 31; { the magnitude of -2147483648 }
var
  Magnitude: Int64;
  At, Prefix, Base, Digit: Integer;
  Negative: Boolean;
begin
  Result := False;
  Value := 0;
  At := 0;
  Negative := False;
  while (At < Length) and (Chars[At] = ' ') do Inc(At);
  if (At < Length) and (Chars[At] in ['+', '-']) then
  begin
    Negative := Chars[At] = '-';
    Inc(At);
  end;
  Prefix := HexPrefixLength(Chars, Length, At);
  if Prefix > 0 then Base := 16 else Base := 10;
  Inc(At, Prefix);
  if At >= Length then Exit; { no digits }
  Magnitude := 0;
  while At < Length do
  begin
    Digit := DigitValue(Chars[At], Base);
    if Digit < 0 then Exit;
    Magnitude := Magnitude * Base + Digit;
    if Magnitude > Limit then Exit;
    Inc(At);
  end;
  if not Negative and (Magnitude = Limit) then Exit;
  if Negative then Value := LongInt(-Magnitude) else Value := LongInt(Magnitude);
  Result := True;
end;

function TextToInteger(const Text: AnsiString): LongInt;
begin
  if not TryTextToInteger(PAnsiChar(Text), Length(Text), Result) then FailNotAnInteger(PAnsiChar(Text), Length(Text));
end;

initialization

finalization
  { The heap goes with the module once no block is left in it. }
  if (TextHeap <> 0) and (TextHeapBlocks = 0) then
  begin
    HeapDestroy(TextHeap);
    TextHeap := 0;
  end;
end.
