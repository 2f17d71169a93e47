// What the page's tests compare with the harness's files: code page 437 as
// the page shows it, a text dump's rows and the first differing pixel.

// Code page 437 as Unicode, code 0 as a blank.
export const CP437 =
  " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼" +
  " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂" +
  "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀" +
  "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";
if ([...CP437].length !== 256) throw new Error("the code page table needs 256 characters");

// The 25 rows of a text dump (character, attribute pairs) as the page's text
// screen gives them: Unicode, without trailing blanks.
export function dumpLines(dump) {
  const chars = [...CP437];
  const lines = [];
  for (let row = 0; row < 25; ++row) {
    let line = "";
    for (let col = 0; col < 80; ++col) line += chars[dump[(row * 80 + col) * 2]];
    lines.push(line.replace(/ +$/, ""));
  }
  return lines;
}

// null when equal, otherwise what differs.
export function difference(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height)
    return `the canvas is ${actual.width}x${actual.height}, the harness's ${expected.width}x${expected.height}`;
  for (let i = 0; i < expected.data.length; i += 4)
    for (let c = 0; c < 3; ++c)
      if (actual.data[i + c] !== expected.data[i + c]) {
        const p = i / 4;
        const rgb = (d) => `(${d[i]}, ${d[i + 1]}, ${d[i + 2]})`;
        return `first difference at (${p % expected.width}, ${Math.floor(p / expected.width)}): ` +
          `page ${rgb(actual.data)}, harness ${rgb(expected.data)}`;
      }
  return null;
}
