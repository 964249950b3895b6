import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import '../../core/i18n';
import { DateTimeSheet } from './DateTimeSheet';

/** jsdom has no layout: a column "scrolls" by being given a scroll offset and a scroll event. */
function scrollColumn(name: string, scrollTop: number) {
  const column = screen.getByRole('listbox', { name });
  Object.defineProperty(column, 'scrollTop', { value: scrollTop, writable: true, configurable: true });
  fireEvent.scroll(column);
  return column;
}

const selectedIn = (column: HTMLElement) => within(column).getByRole('option', { selected: true }).textContent;

describe('DateTimeSheet, scrolling a column', () => {
  it.each<[string, 'date' | 'time', string, number, string, (d: Date) => string]>([
    ['hours: three steps down', 'time', 'Hours', 120, '03', (d) => `${d.getHours()}:${d.getMinutes()}`],
    ['minutes: stops between two entries, the nearer wins', 'time', 'Minutes', 58, '01', (d) => `${d.getHours()}:${d.getMinutes()}`],
    ['minutes: past the end, the last entry', 'time', 'Minutes', 9999, '59', (d) => `${d.getHours()}:${d.getMinutes()}`],
    ['day: to the 10th', 'date', 'Day', 360, '10', (d) => `${d.getFullYear()}-${d.getMonth() + 1}-${d.getDate()}`],
  ])('%s selects the entry it rests on, and Done hands it over', async (_case, mode, name, scrollTop, label, shown) => {
    const onDone = vi.fn();
    const initial = new Date(2026, 4, 20, 10, 15);
    render(<DateTimeSheet mode={mode} title="Pick" initial={initial} onDone={onDone} onCancel={() => {}} />);
    const column = scrollColumn(name, scrollTop);
    await waitFor(() => expect(selectedIn(column)).toBe(label));

    await userEvent.setup().click(screen.getByRole('button', { name: 'Done' }));
    const expected = new Date(initial);
    if (name === 'Hours') expected.setHours(Number(label));
    if (name === 'Minutes') expected.setMinutes(Number(label));
    if (name === 'Day') expected.setDate(Number(label));
    expect(shown(onDone.mock.calls[0]![0] as Date)).toBe(shown(expected));
  });
});
