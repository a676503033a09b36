{ The OLE Automation routines the value rules go through, declared here so
  that the units need nothing beyond the runtime's Windows unit. }
unit ZephyraPlatform;

{$ifdef FPC}{$mode delphi}{$endif}

interface

uses
  Windows, ZephyraContract;

const
  VT_I1 = $0010;
  VT_I2 = $0002;
  VT_UI2 = $0012;
  VT_UI4 = $0013;
  VT_I8 = $0014;
  VT_R4 = $0004;
  VT_R8 = $0005;
  VT_CY = $0006;
  VT_DATE = $0007;
  VT_BSTR = $0008;
  VT_DISPATCH = $0009;
  VT_UNKNOWN = $000D;
  VT_RECORD = $0024;
  VT_BYREF = $4000;
  KIT_INTEGER_ARRAY = VT_ARRAY or VT_I4;
  DISP_E_OVERFLOW = HRESULT($8002000A);
  KIT_E_OUTOFMEMORY = HRESULT($8007000E);

type
  TKitSafeArrayBound = record
    Elements: Cardinal;
    LowerBound: LongInt;
  end;
  TKitBstr = PWideChar;

function SafeArrayCreate(ElementType: Word; Dimensions: Cardinal; var Bound: TKitSafeArrayBound): Pointer; stdcall;
  external 'oleaut32.dll' name 'SafeArrayCreate';
function SafeArrayPutElement(SafeArray: Pointer; var Index: LongInt; var Element: LongInt): HRESULT; stdcall;
  external 'oleaut32.dll' name 'SafeArrayPutElement';
function SafeArrayGetElement(SafeArray: Pointer; var Index: LongInt; var Element: LongInt): HRESULT; stdcall;
  external 'oleaut32.dll' name 'SafeArrayGetElement';
function SafeArrayGetDim(SafeArray: Pointer): Cardinal; stdcall; external 'oleaut32.dll' name 'SafeArrayGetDim';
function VariantCopy(var Target: TKitValue; const Source: TKitValue): HRESULT; stdcall;
  external 'oleaut32.dll' name 'VariantCopy';
function VariantClear(var Value: TKitValue): HRESULT; stdcall; external 'oleaut32.dll' name 'VariantClear';
function VariantChangeTypeEx(var Target: TKitValue; const Source: TKitValue; Locale: LCID; Flags: Word;
  NewType: Word): HRESULT; stdcall; external 'oleaut32.dll' name 'VariantChangeTypeEx';
function VarI4FromStr(Text: PWideChar; Locale: LCID; Flags: Cardinal; out Value: LongInt): HRESULT; stdcall;
  external 'oleaut32.dll' name 'VarI4FromStr';
function VarBoolFromStr(Text: PWideChar; Locale: LCID; Flags: Cardinal; out Value: WordBool): HRESULT; stdcall;
  external 'oleaut32.dll' name 'VarBoolFromStr';
function VarBstrFromBool(Value: WordBool; Locale: LCID; Flags: Cardinal; out Text: TKitBstr): HRESULT; stdcall;
  external 'oleaut32.dll' name 'VarBstrFromBool';
function SysStringLen(Text: TKitBstr): Cardinal; stdcall; external 'oleaut32.dll' name 'SysStringLen';
procedure SysFreeString(Text: TKitBstr); stdcall; external 'oleaut32.dll' name 'SysFreeString';

implementation

end.
