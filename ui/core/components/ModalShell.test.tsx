import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useRef, useState, type KeyboardEvent } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { ModalShell } from './ModalShell';

function Screen({ onKeyDown, focusSecond = false }: { onKeyDown?: (e: KeyboardEvent<HTMLElement>) => void; focusSecond?: boolean }) {
  const [open, setOpen] = useState(false);
  const second = useRef<HTMLButtonElement>(null);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        open
      </button>
      <button type="button">outside</button>
      {open && (
        <ModalShell onClose={() => setOpen(false)} label="Sheet" onKeyDown={onKeyDown} initialFocus={focusSecond ? second : undefined}>
          <button type="button">first</button>
          <input aria-label="middle" />
          <button type="button" ref={second}>
            last
          </button>
        </ModalShell>
      )}
    </>
  );
}

async function openSheet(props: Parameters<typeof Screen>[0] = {}) {
  const user = userEvent.setup();
  render(<Screen {...props} />);
  await user.click(screen.getByRole('button', { name: 'open' }));
  return user;
}

describe('ModalShell', () => {
  it('opens as a modal over the page with the focus on its first control', async () => {
    await openSheet();
    const dialog = screen.getByRole('dialog', { name: 'Sheet' });
    expect(dialog).toHaveAttribute('aria-modal', 'true');
    // Portalled straight into the body, above whatever clips or stacks the screen.
    expect(dialog.parentElement?.parentElement).toBe(document.body);
    expect(screen.getByRole('button', { name: 'first' })).toHaveFocus();
  });

  it('starts on the control it is given', async () => {
    await openSheet({ focusSecond: true });
    expect(screen.getByRole('button', { name: 'last' })).toHaveFocus();
  });

  it('keeps Tab and Shift+Tab inside', async () => {
    const user = await openSheet();
    await user.tab();
    expect(screen.getByRole('textbox', { name: 'middle' })).toHaveFocus();
    await user.tab();
    expect(screen.getByRole('button', { name: 'last' })).toHaveFocus();
    await user.tab();
    expect(screen.getByRole('button', { name: 'first' })).toHaveFocus();
    await user.tab({ shift: true });
    expect(screen.getByRole('button', { name: 'last' })).toHaveFocus();
  });

  it.each<[string, (user: ReturnType<typeof userEvent.setup>) => Promise<void>]>([
    ['Escape', (user) => user.keyboard('{Escape}')],
    ['Escape from a field inside', async (user) => {
      await user.click(screen.getByRole('textbox', { name: 'middle' }));
      await user.keyboard('{Escape}');
    }],
    ['a press on the backdrop', (user) => user.click(screen.getByTestId('modal-backdrop'))],
  ])('%s closes it and gives the focus back to the opener', async (_case, close) => {
    const user = await openSheet();
    await close(user);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByRole('button', { name: 'open' })).toHaveFocus();
  });

  it("lets the content's own key handler take a key first", async () => {
    const own = vi.fn((event: KeyboardEvent<HTMLElement>) => {
      if (event.key === 'Escape') event.preventDefault();
    });
    const user = await openSheet({ onKeyDown: own });
    await user.keyboard('{Escape}');
    expect(own).toHaveBeenCalled();
    expect(screen.getByRole('dialog')).toBeInTheDocument();
  });
});
