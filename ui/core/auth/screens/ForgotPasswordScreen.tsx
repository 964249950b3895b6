import { useForm } from 'react-hook-form';
import { useTranslation } from 'react-i18next';
import { Button, Input } from '../../components';
import { useForgotPassword } from '../authMutations';
import { validateForgot, type ForgotValues } from '../signInRules';
import { BackArrow, rulesResolver, ScreenTitle, useFieldErrorText, useGoBack } from './parts';

const resolver = rulesResolver<ForgotValues>(validateForgot);
// Not translated: an address reads the same in every language.
const SAMPLE_ADDRESS = 'name@zentia.com';

export function ForgotPasswordScreen() {
  const { t } = useTranslation();
  const goBack = useGoBack();
  const errorText = useFieldErrorText();
  const { register, handleSubmit, formState } = useForm<ForgotValues>({ mode: 'onTouched', defaultValues: { email: '' }, resolver });
  const forgot = useForgotPassword();

  // Back only once the link is on its way; a failure keeps the screen and what was typed.
  const submit = handleSubmit((v) => forgot.mutate(v.email.trim(), { onSuccess: goBack }));

  return (
    <div className="flex flex-col gap-6">
      <div className="flex flex-col items-start gap-3">
        <BackArrow onPress={goBack} />
        <ScreenTitle title={t('auth.forgot.title')} subtitle={t('auth.forgot.subtitle')} />
      </div>
      <form noValidate onSubmit={(e) => void submit(e)} className="flex flex-col gap-4">
        <Input
          {...register('email')}
          label={t('auth.forgot.emailLabel')}
          autoFocus
          icon="mail"
          type="email"
          inputMode="email"
          autoComplete="email"
          autoCapitalize="none"
          autoCorrect="off"
          spellCheck={false}
          placeholder={SAMPLE_ADDRESS}
          error={errorText(formState.errors.email)}
        />
        <Button type="submit" label={t('auth.forgot.submit')} loading={forgot.isPending} />
      </form>
    </div>
  );
}
