// Must not compile: a page that passes a number where the bridge takes a text.
import { connect } from "../src/index.js";

export async function openHome(): Promise<void> {
  await connect().openUrl({ url: 42 });
}
