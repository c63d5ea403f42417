// Where the picture lies inside its <video> element. The element shows the whole frame at the
// largest size that fits (object-fit: contain), so a frame of another shape leaves bars above
// and below or at the sides. What is laid over the picture is placed in picture coordinates,
// 0 to 1 across and down the frame, and turned into element pixels here.

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface Size {
  width: number;
  height: number;
}

// The picture's rectangle in the element's pixels; the whole element while the frame's size
// is not known (no video yet, or one without a picture).
export function pictureRect(element: Size, frame: Size): Rect {
  const whole = { x: 0, y: 0, width: element.width, height: element.height };
  if (!(frame.width > 0 && frame.height > 0 && element.width > 0 && element.height > 0)) {
    return whole;
  }
  const scale = Math.min(element.width / frame.width, element.height / frame.height);
  const width = frame.width * scale;
  const height = frame.height * scale;
  return { x: (element.width - width) / 2, y: (element.height - height) / 2, width, height };
}

// A point in picture coordinates (0–1) as element pixels, and back.
export function toElement(rect: Rect, point: { x: number; y: number }): { x: number; y: number } {
  return { x: rect.x + point.x * rect.width, y: rect.y + point.y * rect.height };
}

export function toPicture(rect: Rect, point: { x: number; y: number }): { x: number; y: number } {
  return {
    x: rect.width > 0 ? (point.x - rect.x) / rect.width : 0,
    y: rect.height > 0 ? (point.y - rect.y) / rect.height : 0,
  };
}
