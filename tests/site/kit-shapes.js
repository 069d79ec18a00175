// Every command of the page kit's table, called once through the kit's
// client with arguments that leave the test world as it was; what each reply
// looked like (member names and JSON types, not values). The real program and
// the kit's mock are compared on this.
import { BridgeError, ErrorCode } from "/kit/client.js";
import { commands, shapeOf } from "/kit/shapes.js";

// Harmless arguments, or those that give the command's failure form. Close
// is not among them: it ends the program, so the page calls it last itself.
export const probeArgs = {
  Show: { width: 400, height: 300 },
  // A drag that ends at once.
  MoveStart: {},
  MoveEnd: {},
  // Nothing opens a link that is not http: or https:.
  OpenUrl: { url: "ftp://kit-shapes.invalid/" },
  // An empty command line starts nothing.
  Feedback: { cmd: "" },
  RunCmd: { cmd: "" },
  IsFileExist: { filepath: "%VelSafe%\\CrashReport.dll" },
  GetFileVersion: { filepath: "%VelSafe%\\Utils\\VelFeedback.exe" },
  ReadRegDWORD: { rootkey: "HKCU", subkey: "Control Panel\\Desktop", valuename: "LogPixels", default: 96 },
  ReadRegQWORD: { rootkey: "HKCU", subkey: "Software\\OrvaneKitShapes", valuename: "Missing", default: 7 },
  ReadRegSZ: { rootkey: "HKCU", subkey: "Control Panel\\Desktop", valuename: "Wallpaper" },
  // The test cancels the dialog: no one logs in.
  OpenLoginDialog: {},
  // Nobody is logged in, so nobody is logged out; the test removes the time
  // the program notes afterwards.
  Logout: {},
  // A caller tag with a blank starts no tool.
  OpenChargeDialog: { from: "kit shapes" },
  OpenVipEquityPage: { from: "kit shapes" },
  // A device name is no file name: no link is made.
  CreateShortcut: { name: "CON", param: "" },
  Encrypt: { plaintext: "a2l0", signdata: "kit" },
  // Nothing this key opens.
  Decrypt: { skey: "AAAA", q: "AAAA" },
};

// Minimize goes last of all but Close, so the window shows while the others answer.
const order = Object.keys(commands).filter((name) => name !== "Close" && name !== "Minimize").concat("Minimize");

// { Command: { code, shape } } for every command but Close.
export async function probeShapes(reader) {
  const shapes = {};
  for (const name of order) {
    try {
      shapes[name] = { code: 0, shape: shapeOf(await reader.call(name, probeArgs[name] ?? {})) };
    } catch (error) {
      if (!(error instanceof BridgeError)) throw error;
      shapes[name] = { code: error.code === ErrorCode.UnknownMethod ? 404 : error.code, shape: null };
    }
  }
  return shapes;
}
