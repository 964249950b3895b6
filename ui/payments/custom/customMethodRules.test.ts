import { describe, expect, it } from 'vitest';
import { createEditorJsData, createParagraphBlock } from '../../core/blockEditor';
import { customMethodFormState, customMethodProblem, customMethodWriteBody, reorderedIds } from './customMethodRules';

describe('custom method form', () => {
  it.each([
    ['blank title', { title: '  ', instructions: createEditorJsData([createParagraphBlock('IBAN')]) }, 'title'],
    ['only an empty paragraph', { title: 'Transfer', instructions: createEditorJsData() }, 'instructions'],
    ['title first when both are missing', { title: '', instructions: createEditorJsData() }, 'title'],
    ['complete', { title: 'Transfer', instructions: createEditorJsData([createParagraphBlock('IBAN')]) }, undefined],
  ])('%s', (_case, patch, field) => {
    expect(customMethodProblem({ ...customMethodFormState(null), ...patch })?.field).toBe(field);
  });

  it('fills from a stored method whose instructions came as JSON text, and sends a removed image as null', () => {
    const stored = { id: 4, title: 'Cash', is_active: false, image_url: 'https://x/i.png', instructions_text: JSON.stringify({ blocks: [{ id: 'p', type: 'paragraph', data: { text: 'At the door' } }] }) };
    const state = customMethodFormState(stored);
    expect(state).toMatchObject({ title: 'Cash', isActive: false, imageUrl: 'https://x/i.png' });
    expect(state.instructions.blocks[0]!.data.text).toBe('At the door');
    expect(customMethodWriteBody({ ...state, imageUrl: null, title: ' Cash ' })).toMatchObject({ title: 'Cash', image_url: null, is_active: false });
  });

  it('a new method starts active with one empty paragraph', () => {
    expect(customMethodFormState(undefined)).toMatchObject({ title: '', isActive: true, imageUrl: null });
  });
});

describe('reordering', () => {
  it.each([
    ['second up', 2, -1, [2, 1, 3]],
    ['second down', 2, 1, [1, 3, 2]],
    ['first up stays', 1, -1, [1, 2, 3]],
    ['last down stays', 3, 1, [1, 2, 3]],
    ['an id not in the list changes nothing', 9, 1, [1, 2, 3]],
  ] as const)('%s', (_case, id, step, order) => {
    expect(reorderedIds([1, 2, 3], id, step)).toEqual(order);
  });
});
