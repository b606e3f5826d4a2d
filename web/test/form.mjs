// The window as the browser tests find it on the page: its client area and controls in CSS
// pixels, as the form places them (in twips), a measure of two screenshots' difference, and the
// element that has the browser's focus.

export const clientWidth = 489;
export const clientHeight = 440;
export const twips = (value) => value / 15;

export const controls = {
    TD: [4200, 120, 1335, 270],
    Clj: [3360 + 1080, 2520 + 240, 1335 - 300, 300], // the edit part, left of the arrow
    显示: [3480, 6120, 1815, 375],
    退出: [5400, 6120, 1815, 375],
};

// The fourteen result boxes: place in the window, as frames nest them, and width (those
// directly on the window are wider).
export const resultBoxes = {
    TJ: [4200, 480, 1335], TJL: [4200, 840, 1335], Txr: [4200, 1800, 1335], Tdr: [4200, 2160, 1335],
    T轴s: [3360 + 120 + 120, 2520 + 600 + 240], T轴x: [3360 + 120 + 120, 2520 + 600 + 600],
    T毂s: [3360 + 1320 + 120, 2520 + 600 + 240], T毂x: [3360 + 1320 + 120, 2520 + 600 + 600],
    T轴t: [3360 + 120 + 840, 4320 + 240 + 240], T轴ts: [3360 + 120 + 840, 4320 + 240 + 600],
    T轴tx: [3360 + 120 + 840, 4320 + 240 + 960], T毂t1: [3360 + 2040 + 840, 4320 + 240 + 240],
    T毂t1s: [3360 + 2040 + 840, 4320 + 240 + 600], T毂t1x: [3360 + 2040 + 840, 4320 + 240 + 960],
};
export const defaultResultBoxWidth = 855;

export const connections = ['较松键联接', '一般键联接', '较紧键联接'];

// Mean grey-level difference (0 to 1) of two images over the first one's area. Runs in a page.
export function meanDifference(a, b) {
    let sum = 0;
    for (let y = 0; y < a.height; ++y) {
        for (let x = 0; x < a.width; ++x) {
            const i = (y * a.width + x) * 4;
            const j = (y * b.width + x) * 4;
            for (let c = 0; c < 3; ++c) {
                sum += Math.abs(a.data[i + c] - b.data[j + c]) / 255;
            }
        }
    }
    return sum / (3 * a.width * a.height);
}

// The element that has the browser's focus, inside shadow roots too: its tag, and whether it
// takes typed text. Runs in a page.
export function focusedInPage() {
    let element = document.activeElement;
    while (element?.shadowRoot?.activeElement) {
        element = element.shadowRoot.activeElement;
    }
    return { tag: element?.tagName, editable: Boolean(element?.isContentEditable) ||
        ['INPUT', 'TEXTAREA'].includes(element?.tagName) };
}
