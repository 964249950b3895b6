import { act, render } from '@testing-library/react';
import { useForm } from 'react-hook-form';
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  completeTakeOver,
  discardPrerendered,
  prepareTakeOver,
  PRERENDERED_ATTRIBUTE,
  TAKE_OVER_DEADLINE_MS,
  usePrerenderedTakeOver,
} from './prerendered';

// The static screen as the build leaves it: the same fields, and a button that cannot submit.
const STATIC_FORM = `<form novalidate><input name="email" type="email" /><input name="password" type="password" /><button type="button" aria-disabled="true">Sign in</button></form>`;

function staticPage(): HTMLElement {
  const root = document.createElement('div');
  root.id = 'root';
  root.setAttribute(PRERENDERED_ATTRIBUTE, 'sign-in');
  root.innerHTML = STATIC_FORM;
  document.body.append(root);
  return root;
}

function typeStatic(root: HTMLElement, name: string, value: string) {
  const input = root.querySelector<HTMLInputElement>(`input[name="${name}"]`)!;
  input.value = value;
  return input;
}

// A live form whose submitted values come from the form library's own state, as the sign-in screen's do.
function LiveForm({ onSubmit }: { onSubmit: (values: { email: string; password: string }) => void }) {
  const { register, handleSubmit } = useForm({ defaultValues: { email: '', password: '' } });
  usePrerenderedTakeOver();
  return (
    <form noValidate onSubmit={(e) => void handleSubmit(onSubmit)(e)}>
      <input {...register('email')} type="email" />
      <input {...register('password')} type="password" />
      <button type="submit">Sign in</button>
    </form>
  );
}

afterEach(() => {
  completeTakeOver();
  document.body.replaceChildren();
});

describe('taking over the prerendered sign-in screen', () => {
  it('keeps the static screen on view until the live one is in place, then swaps them in one go', () => {
    const root = staticPage();
    const live = prepareTakeOver(root)!;
    expect(live.hidden).toBe(true);
    expect(document.getElementById('root')).toBe(root);

    render(<LiveForm onSubmit={() => {}} />, { container: live });

    expect(root.isConnected).toBe(false);
    expect(live.id).toBe('root');
    expect(live.hidden).toBe(false);
    expect(document.querySelectorAll('form')).toHaveLength(1);
  });

  it('carries what was typed into the form state, so a submit right after sends it', async () => {
    const root = staticPage();
    typeStatic(root, 'email', 'ana@example.com');
    typeStatic(root, 'password', 'secret-1');
    const submitted = vi.fn();
    const live = prepareTakeOver(root)!;
    render(<LiveForm onSubmit={submitted} />, { container: live });

    expect(live.querySelector<HTMLInputElement>('input[name="email"]')!.value).toBe('ana@example.com');
    await act(async () => {
      live.querySelector('form')!.requestSubmit();
    });
    expect(submitted).toHaveBeenCalledWith({ email: 'ana@example.com', password: 'secret-1' }, expect.anything());
  });

  it.each([
    { case: 'a caret inside the password', field: 'password', value: 'secret-1', start: 3, end: 3 },
    { case: 'a selection in the password', field: 'password', value: 'secret-1', start: 1, end: 5 },
    { case: 'the email field (no caret position to read)', field: 'email', value: 'ana@example.com', start: null, end: null },
  ])('keeps the focus and the caret: $case', ({ field, value, start, end }) => {
    const root = staticPage();
    const input = typeStatic(root, field, value);
    input.focus();
    if (start !== null && end !== null) input.setSelectionRange(start, end);
    const live = prepareTakeOver(root)!;
    render(<LiveForm onSubmit={() => {}} />, { container: live });

    const focused = document.activeElement as HTMLInputElement;
    expect(focused.name).toBe(field);
    expect(live.contains(focused)).toBe(true);
    if (start !== null) expect([focused.selectionStart, focused.selectionEnd]).toEqual([start, end]);
  });

  it('keeps a scrolled frame where the user left it', () => {
    const root = staticPage();
    root.innerHTML = `<div class="overflow-y-auto">${STATIC_FORM}</div>`;
    root.firstElementChild!.scrollTop = 120;
    const live = prepareTakeOver(root)!;
    render(
      <div className="overflow-y-auto">
        <LiveForm onSubmit={() => {}} />
      </div>,
      { container: live },
    );
    expect(live.firstElementChild!.scrollTop).toBe(120);
    expect(live.querySelector('form')!.scrollTop).toBe(0);
  });

  it('leaves the fields empty and unfocused when nothing was typed', () => {
    const root = staticPage();
    const live = prepareTakeOver(root)!;
    render(<LiveForm onSubmit={() => {}} />, { container: live });
    expect(Array.from(live.querySelectorAll('input'), (i) => i.value)).toEqual(['', '']);
    expect(document.activeElement).toBe(document.body);
  });

  it('takes over once: a second mount (strict mode) changes nothing', () => {
    const root = staticPage();
    const live = prepareTakeOver(root)!;
    const first = render(<LiveForm onSubmit={() => {}} />, { container: live });
    first.rerender(<LiveForm onSubmit={() => {}} />);
    expect(document.getElementById('root')).toBe(live);
  });

  it('has nothing to take over on a plain page, which the live tree renders into directly', () => {
    const root = document.createElement('div');
    document.body.append(root);
    expect(prepareTakeOver(root)).toBeNull();
  });

  it('shows the live tree as it is when it never draws the sign-in screen, keeping what was typed', () => {
    vi.useFakeTimers();
    try {
      const root = staticPage();
      typeStatic(root, 'email', 'ana@example.com');
      const live = prepareTakeOver(root)!;
      // A failed route draws its error instead of the live sign-in screen: no take-over from there.
      render(
        <p role="alert">
          Something went wrong <input name="email" type="email" />
        </p>,
        { container: live },
      );
      vi.advanceTimersByTime(TAKE_OVER_DEADLINE_MS - 1);
      expect(root.isConnected).toBe(true);
      expect(live.hidden).toBe(true);
      vi.advanceTimersByTime(1);
      expect(root.isConnected).toBe(false);
      expect(live.hidden).toBe(false);
      expect(live.querySelector<HTMLInputElement>('input[name="email"]')!.value).toBe('ana@example.com');
    } finally {
      vi.useRealTimers();
    }
  });

  it('drops the static screen when the live page will draw something else', () => {
    const root = staticPage();
    discardPrerendered(root);
    expect(root.childElementCount).toBe(0);
    expect(root.hasAttribute(PRERENDERED_ATTRIBUTE)).toBe(false);
  });
});

describe('the static screen before the take-over', () => {
  it('cannot submit: no submit button, and two text fields, so Enter submits nothing either', () => {
    const root = staticPage();
    const form = root.querySelector('form')!;
    const submits = vi.fn((e: Event) => e.preventDefault());
    form.addEventListener('submit', submits);
    root.querySelector('button')!.click();
    expect(submits).not.toHaveBeenCalled();
    expect(form.querySelector('[type="submit"]')).toBeNull();
    expect(form.querySelectorAll('input[type="email"], input[type="password"]')).toHaveLength(2);
  });
});
