import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import '../i18n';
import { Button } from './Button';
import { useConfirmDialog, type ConfirmRequest } from './ConfirmDialog';
import { FilterPills } from './FilterPills';
import { Input } from './Input';
import { SectionState } from './SectionState';
import { Toggle } from './Toggle';

function ConfirmScreen({ request }: { request: ConfirmRequest }) {
  const { confirm, dialog } = useConfirmDialog();
  return (
    <>
      <button type="button" onClick={() => confirm(request)}>
        delete event
      </button>
      <input aria-label="outside" />
      {dialog}
    </>
  );
}

describe('ConfirmDialog', () => {
  function setUp() {
    const onDelete = vi.fn();
    const onCancel = vi.fn();
    const request: ConfirmRequest = {
      title: 'Delete event?',
      message: 'This cannot be undone.',
      buttons: [
        { text: 'Cancel', style: 'cancel', onPress: onCancel },
        { text: 'Delete', style: 'destructive', onPress: onDelete },
      ],
    };
    render(<ConfirmScreen request={request} />);
    return { onDelete, onCancel, user: userEvent.setup() };
  }

  it('runs the action only on its button, after closing', async () => {
    const { onDelete, onCancel, user } = setUp();
    await user.click(screen.getByRole('button', { name: 'delete event' }));
    const dialog = screen.getByRole('alertdialog', { name: 'Delete event?' });
    expect(dialog).toHaveAccessibleDescription('This cannot be undone.');
    // The safe button has the focus, so a stray Enter does not delete.
    expect(screen.getByRole('button', { name: 'Cancel' })).toHaveFocus();
    await user.click(screen.getByRole('button', { name: 'Delete' }));
    expect(onDelete).toHaveBeenCalledTimes(1);
    expect(onCancel).not.toHaveBeenCalled();
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(screen.getByRole('button', { name: 'delete event' })).toHaveFocus();
  });

  it.each<[string, (user: ReturnType<typeof userEvent.setup>) => Promise<void>]>([
    ['Escape', (user) => user.keyboard('{Escape}')],
    ['a press on the backdrop', (user) => user.click(screen.getByTestId('modal-backdrop'))],
  ])('%s closes it and runs nothing', async (_case, close) => {
    const { onDelete, onCancel, user } = setUp();
    await user.click(screen.getByRole('button', { name: 'delete event' }));
    await close(user);
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(onDelete).not.toHaveBeenCalled();
    expect(onCancel).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: 'delete event' })).toHaveFocus();
  });

  it('keeps Tab inside the dialog', async () => {
    const { user } = setUp();
    await user.click(screen.getByRole('button', { name: 'delete event' }));
    await user.tab();
    expect(screen.getByRole('button', { name: 'Delete' })).toHaveFocus();
    await user.tab();
    expect(screen.getByRole('button', { name: 'Cancel' })).toHaveFocus();
    await user.tab({ shift: true });
    expect(screen.getByRole('button', { name: 'Delete' })).toHaveFocus();
  });
});

describe('ConfirmDialog, an action that asks again', () => {
  // The action re-asks with follow-up buttons while it runs and closes the dialog when done.
  function FollowUpScreen({ next }: { next: ConfirmRequest['buttons'] }) {
    const { confirm, close, dialog } = useConfirmDialog();
    const ask = () =>
      confirm({
        title: 'Delete event?',
        buttons: [
          { text: 'Cancel', style: 'cancel' },
          { text: 'Delete', style: 'destructive', onPress: () => confirm({ title: 'Delete event?', buttons: next }) },
        ],
      });
    return (
      <>
        <button type="button" onClick={ask}>
          delete event
        </button>
        <button type="button" onClick={close}>
          finish
        </button>
        {dialog}
      </>
    );
  }

  it.each<[string, ConfirmRequest['buttons'], string | null]>([
    ['the pressed button turns busy', [{ text: 'Cancel', style: 'cancel' }, { text: 'Delete', style: 'destructive', busy: true }], 'Cancel'],
    ['the pressed button is replaced', [{ text: 'Cancel', style: 'cancel' }, { text: 'Deleting…', style: 'destructive', busy: true }], 'Cancel'],
    ['every button turns busy', [{ text: 'Cancel', style: 'cancel', busy: true }, { text: 'Delete', style: 'destructive', busy: true }], null],
  ])('%s: the focus stays inside and Tab stays trapped', async (_case, next, tabStop) => {
    const user = userEvent.setup();
    render(<FollowUpScreen next={next} />);
    await user.click(screen.getByRole('button', { name: 'delete event' }));
    await user.tab();
    expect(screen.getByRole('button', { name: 'Delete' })).toHaveFocus();
    await user.keyboard('{Enter}');

    const dialog = screen.getByRole('alertdialog', { name: 'Delete event?' });
    await waitFor(() => expect(document.activeElement).not.toBe(document.body));
    const focused = document.activeElement as HTMLElement;
    expect(dialog.contains(focused)).toBe(true);
    expect(focused).not.toBeDisabled();

    for (const shift of [false, true, true]) {
      await user.tab({ shift });
      if (tabStop) expect(screen.getByRole('button', { name: tabStop })).toHaveFocus();
      else expect(dialog).toHaveFocus();
    }
  });

  it('shows the busy button as busy and gives the focus back to the opener once closed', async () => {
    const user = userEvent.setup();
    render(<FollowUpScreen next={[{ text: 'Cancel', style: 'cancel' }, { text: 'Delete', style: 'destructive', busy: true }]} />);
    await user.click(screen.getByRole('button', { name: 'delete event' }));
    await user.click(screen.getByRole('button', { name: 'Delete' }));
    const busy = screen.getByRole('button', { name: 'Delete' });
    expect(busy).toBeDisabled();
    expect(busy).toHaveAttribute('aria-busy', 'true');
    // The screen's request ends: the dialog goes and the focus returns to where it came from.
    fireEvent.click(screen.getByRole('button', { name: 'finish', hidden: true }));
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(screen.getByRole('button', { name: 'delete event' })).toHaveFocus();
  });
});

describe('SectionState', () => {
  it.each<[string, string | undefined, (() => void) | undefined, boolean]>([
    ['label and handler show the link', 'Retry', () => {}, true],
    ['a label without a handler shows no link', 'Retry', undefined, false],
    ['a handler without a label shows no link', undefined, () => {}, false],
  ])('%s', (_case, actionLabel, onActionPress, shown) => {
    render(<SectionState title="Error" actionLabel={actionLabel} onActionPress={onActionPress} />);
    expect(screen.queryByRole('button')).toEqual(shown ? expect.anything() : null);
  });
});

describe('FilterPills', () => {
  it('shows counts where given, marks the active pill and reports presses', async () => {
    const onChange = vi.fn();
    render(
      <FilterPills
        value="all"
        onChange={onChange}
        options={[
          { id: 'all', label: 'All', count: 12 },
          { id: 'in', label: 'Checked in', count: 0 },
          { id: 'out', label: 'Not yet' },
        ]}
      />,
    );
    expect(screen.getAllByRole('button').map((b) => b.textContent)).toEqual(['All 12', 'Checked in 0', 'Not yet']);
    expect(screen.getByRole('button', { name: 'All 12' })).toHaveAttribute('aria-pressed', 'true');
    await userEvent.setup().click(screen.getByRole('button', { name: 'Not yet' }));
    expect(onChange).toHaveBeenCalledWith('out');
  });
});

describe('Toggle', () => {
  it.each<[string, boolean, boolean, boolean[]]>([
    ['off turns on', false, false, [true]],
    ['on turns off', true, false, [false]],
    ['disabled ignores presses', false, true, []],
  ])('%s', async (_case, value, disabled, calls) => {
    const onValueChange = vi.fn();
    render(<Toggle value={value} disabled={disabled} onValueChange={onValueChange} accessibilityLabel="Email" />);
    const toggle = screen.getByRole('switch', { name: 'Email' });
    expect(toggle).toHaveAttribute('aria-checked', String(value));
    await userEvent.setup().click(toggle);
    expect(onValueChange.mock.calls.map((c) => c[0])).toEqual(calls);
  });
});

describe('Input', () => {
  it('the eye shows and hides the text; an error is tied to the field', async () => {
    const user = userEvent.setup();
    render(<Input label="Password" togglePassword secureTextEntry error="Too short" defaultValue="secret" />);
    const field = screen.getByLabelText('Password');
    expect(field).toHaveAttribute('type', 'password');
    expect(field).toHaveAttribute('aria-invalid', 'true');
    expect(field).toHaveAccessibleDescription('Too short');
    await user.click(screen.getByRole('button', { name: 'Show password' }));
    expect(field).toHaveAttribute('type', 'text');
    await user.click(screen.getByRole('button', { name: 'Hide password' }));
    expect(field).toHaveAttribute('type', 'password');
  });

  it('forwards its ref and other properties to the field', () => {
    const ref = { current: null as HTMLInputElement | HTMLTextAreaElement | null };
    render(<Input ref={ref} label="Notes" multiline numberOfLines={4} name="notes" />);
    expect(ref.current?.tagName).toBe('TEXTAREA');
    expect(ref.current).toHaveAttribute('name', 'notes');
    expect(ref.current).toHaveAttribute('rows', '4');
  });
});

describe('Button', () => {
  it.each<[string, { loading?: boolean; disabled?: boolean }, number]>([
    ['presses run the action', {}, 1],
    ['a loading button ignores presses', { loading: true }, 0],
    ['a disabled button ignores presses', { disabled: true }, 0],
  ])('%s', async (_case, state, calls) => {
    const onPress = vi.fn();
    render(<Button label="Save" onPress={onPress} {...state} />);
    await userEvent.setup().click(screen.getByRole('button', { name: 'Save' }));
    expect(onPress).toHaveBeenCalledTimes(calls);
  });
});
