import { useForm } from 'react-hook-form';
import { useTranslation } from 'react-i18next';
import { Button, Input } from '../../components';
import { useRegisterMutation } from '../authMutations';
import { isAppleSignInEnabled } from '../providers';
import { useAppleAuth, useGoogleAuth } from '../providers/useProviderAuth';
import { validateRegister, type RegisterValues } from '../signInRules';
import {
  AppleLogo,
  BackArrow,
  GoogleLogo,
  OrDivider,
  ProviderButton,
  rulesResolver,
  ScreenTitle,
  showServiceErrors,
  TextLink,
  useFieldErrorText,
  useGoBack,
} from './parts';

const resolver = rulesResolver<RegisterValues>(validateRegister);

export function RegisterScreen() {
  const { t } = useTranslation();
  const goBack = useGoBack();
  const errorText = useFieldErrorText();
  const { register, handleSubmit, setError, formState } = useForm<RegisterValues>({
    mode: 'onTouched',
    defaultValues: { name: '', email: '', password: '' },
    resolver,
  });
  const signUp = useRegisterMutation((text, fields) => showServiceErrors(setError, ['name', 'email', 'password'], 'password', text, fields));
  const google = useGoogleAuth();
  const apple = useAppleAuth();

  const submit = handleSubmit((v) => signUp.mutate({ name: v.name.trim(), email: v.email.trim(), password: v.password }));

  return (
    <div className="flex flex-col gap-6">
      <div className="flex flex-col items-start gap-3">
        <BackArrow onPress={goBack} />
        <ScreenTitle title={t('auth.register.title')} subtitle={t('auth.register.subtitle')} />
      </div>

      <div className="flex gap-3">
        {isAppleSignInEnabled() && <ProviderButton label="Apple" logo={<AppleLogo />} busy={apple.isPending} onPress={() => void apple.signIn()} />}
        <ProviderButton label="Google" logo={<GoogleLogo />} busy={google.isPending} onPress={() => void google.signIn()} />
      </div>

      <OrDivider />

      <form noValidate onSubmit={(e) => void submit(e)} className="flex flex-col gap-4">
        <Input
          {...register('name')}
          label={t('auth.register.nameLabel')}
          icon="user"
          autoComplete="name"
          placeholder={t('auth.register.namePlaceholder')}
          error={errorText(formState.errors.name)}
        />
        <Input
          {...register('email')}
          label={t('auth.register.emailLabel')}
          icon="mail"
          type="email"
          inputMode="email"
          autoComplete="username"
          autoCapitalize="none"
          autoCorrect="off"
          spellCheck={false}
          placeholder={t('auth.register.emailPlaceholder')}
          error={errorText(formState.errors.email)}
        />
        <Input
          {...register('password')}
          label={t('auth.register.passwordLabel')}
          icon="lock"
          type="password"
          togglePassword
          autoComplete="new-password"
          {...{ passwordrules: 'minlength: 8;' }}
          placeholder={t('auth.register.passwordPlaceholder')}
          error={errorText(formState.errors.password)}
        />
        <Button type="submit" label={t('auth.register.submit')} loading={signUp.isPending} />
      </form>

      <p className="text-center text-sm text-ink-secondary">
        {t('auth.register.haveAccount')} <TextLink to="/login">{t('auth.register.signIn')}</TextLink>
      </p>
      <p className="text-center text-xs text-ink-tertiary">{t('auth.register.tzNotice')}</p>
    </div>
  );
}
