import { describe, expect, it } from 'vitest';
import { coordinateText, readCoordinate, roundCoordinate, type Axis, type CoordinateProblem } from './coordinates';

describe('reading a typed coordinate', () => {
  it.each<[string, string, Axis, string, number | null, CoordinateProblem | null]>([
    ['a decimal point', '44.5', 'lat', '44.5', 44.5, null],
    ['a decimal comma is a separator, never dropped', '44,5', 'lat', '44,5', 44.5, null],
    ['a negative longitude with a comma', '-20,4489', 'lng', '-20,4489', -20.4489, null],
    ['a whole number', '44', 'lat', '44', 44, null],
    ['an unfinished decimal', '44.', 'lat', '44.', 44, null],
    ['an unfinished comma', '44,', 'lat', '44,', 44, null],
    ['a leading separator', ',5', 'lat', ',5', 0.5, null],
    ['letters and spaces are taken out', ' 44.5 N', 'lat', '44.5', 44.5, null],
    ['empty', '', 'lat', '', null, null],
    ['a minus sign alone', '-', 'lat', '-', null, null],
    ['a separator alone', '.', 'lng', '.', null, null],
    ['a thousands comma and a point are refused, not guessed', '1,234.5', 'lng', '1,234.5', null, 'format'],
    ['two commas', '44,5,1', 'lat', '44,5,1', null, 'format'],
    ['a minus inside', '4-4', 'lat', '4-4', null, 'format'],
    ['the latitude edge', '-90', 'lat', '-90', -90, null],
    ['past the latitude edge', '90.0001', 'lat', '90.0001', null, 'range'],
    ['a latitude-sized longitude is fine', '120', 'lng', '120', 120, null],
    ['past the longitude edge', '-180,5', 'lng', '-180,5', null, 'range'],
    ['a huge number', '9'.repeat(400), 'lng', '9'.repeat(400), null, 'format'],
  ])('%s', (_case, typed, axis, shown, value, problem) => {
    expect(readCoordinate(typed, axis)).toEqual({ shown, value, problem });
  });

  it('stores what typing "44.5" character by character gives at each step', () => {
    expect(['4', '44', '44.', '44.5'].map((t) => readCoordinate(t, 'lat').value)).toEqual([4, 44, 44, 44.5]);
  });

  it.each([
    [44.1234567, 44.123457],
    [-20.0000004, -20],
    [20.4489, 20.4489],
  ])('rounds %d to six decimals', (value, rounded) => {
    expect(roundCoordinate(value)).toBe(rounded);
  });

  it('shows a stored number and nothing for none', () => {
    expect([coordinateText(44.5), coordinateText(null)]).toEqual(['44.5', '']);
  });
});
