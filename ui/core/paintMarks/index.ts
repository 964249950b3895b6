export { PAINT_MARKS, type PaintMark } from './paintMarks';
