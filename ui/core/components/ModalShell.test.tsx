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

describe('ModalShell, the page behind', () => {
  // A page that scrolls in its own container, as the app's pages do, with a sheet that can open
  // a second sheet over itself.
  function Page() {
    const [open, setOpen] = useState(0);
    return (
      <main data-testid="page" style={{ overflowY: 'auto' }}>
        <button type="button" onClick={() => setOpen(1)}>
          open
        </button>
        {open >= 1 && (
          <ModalShell onClose={() => setOpen(0)} label="First">
            <div data-testid="first-body" style={{ overflowY: 'auto' }}>
              <button type="button" onClick={() => setOpen(2)}>
                open second
              </button>
            </div>
          </ModalShell>
        )}
        {open >= 2 && (
          <ModalShell onClose={() => setOpen(1)} label="Second">
            <button type="button">inside second</button>
          </ModalShell>
        )}
      </main>
    );
  }

  const overflows = () => [document.documentElement, document.body, screen.getByTestId('page')].map((el) => el.style.overflowY);

  it('stays still while any modal is open, nested ones counted, and scrolls again after the last', async () => {
    document.body.style.overflowY = 'clip';
    const user = userEvent.setup();
    render(<Page />);
    await user.click(screen.getByRole('button', { name: 'open' }));
    expect(overflows()).toEqual(['hidden', 'hidden', 'hidden']);

    await user.click(screen.getByRole('button', { name: 'open second' }));
    // The first sheet's own scrolling part is behind the second one now.
    expect(screen.getByTestId('first-body').style.overflowY).toBe('hidden');
    await user.keyboard('{Escape}');
    expect(screen.getByRole('dialog', { name: 'First' })).toBeInTheDocument();
    expect(overflows()).toEqual(['hidden', 'hidden', 'hidden']);
    expect(screen.getByTestId('first-body').style.overflowY).toBe('auto');

    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    // What the page had set itself comes back.
    expect(overflows()).toEqual(['', 'clip', 'auto']);
    document.body.style.overflowY = '';
  });
});
