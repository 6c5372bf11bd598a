// The window of an editor of one record over its Qt-free controller (a
// warehouse entry or return, a parts order, an order line, a reception, an
// invoice): its data panel ("PnlDatos", rows of captions and controls), its
// foot, and what every such window does the same way:
//  - showing: DialogoAceptado cleared, the module's lists filled, the
//    caption and the data panel's state from the controller, the values
//    shown, the focus on "&Cancelar" when deleting, on the module's first
//    field otherwise;
//  - "&Aceptar" and "C&ontinuar" run the controller's (a failure's text
//    shown; a refusal shows the values again, the window stays); done, the
//    controller's last saved record is kept and DialogoAceptado set (and
//    stays set while the next record shows);
//    Aceptar closes, Continuar shows the next record, or closes when the
//    controller has nothing left to continue with;
//  - "&Cancelar" and Escape close when the controller agrees;
//  - "&Aceptar" and "C&ontinuar" are enabled as the controller says after
//    every change.
// The controls bound to the controller's values (TVentanaFichaDe's Enlazar…)
// write into them as the user types and are shown again by Mostrar; showing
// writes nothing back.
#pragma once

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/lists/forms/controles_edicion.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"
#include "common/form_base.h"

class QFormLayout;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QVBoxLayout;

namespace kit {

class TVentanaFicha : public common::tFormBase {
  Q_OBJECT

 public:
  ~TVentanaFicha() override;

  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnCancelar() const { return cancelar_; }
  // Null in a window without "C&ontinuar".
  QPushButton* BtnContinuar() const { return continuar_; }
  // The record saved or deleted last (0 before any).
  int Guardado() const { return guardado_; }

  void Aceptar();
  void Continuar();
  void Cancelar();

 protected:
  TVentanaFicha(const calc::CalcContext& ctx, const char* nombre, QWidget* owner);

  // The window's layout and the data panel's rows.
  QVBoxLayout& Raiz() { return *raiz_; }
  QFormLayout& Filas() { return *filas_; }
  // Adds the data panel to the window (`desplazable`: it scrolls on a short
  // screen, the foot stays in sight).
  void AnadirDatos(bool desplazable = false);
  // The foot: "&Aceptar" and "&Cancelar" at the right; with `pie`,
  // "C&ontinuar" too. Connected to Aceptar, Continuar and Cancelar; returns
  // the foot's row.
  QHBoxLayout* AnadirPie(const std::optional<app::lists::TPieContinuar>& pie = std::nullopt);

  // The controller's part (TVentanaFichaDe answers it).
  virtual bool Borrando() const = 0;
  virtual QString TituloEditor() const = 0;
  virtual bool DatosHabilitados() const { return !Borrando(); }
  virtual bool PuedeAceptar() const = 0;
  virtual bool PuedeContinuar() const { return false; }
  virtual bool AceptarEditor() = 0;
  virtual bool ContinuarEditor() { return false; }
  // After Continuar: nothing is left to continue with (the window closes).
  virtual bool Terminado() const { return false; }
  virtual bool CancelarEditor() = 0;
  virtual int UltimoGuardado() const { return 0; }

  // The module's part.
  virtual void LlenarListas() {}
  // After the caption and the data panel's state, before the values show.
  virtual void PrepararModo() {}
  virtual QWidget* PrimerCampo() = 0;
  // Once the record shows and has the focus.
  virtual void TrasMostrar() {}
  // What the bound controls do not show, and what follows every change
  // (figures, states); both run with the bound controls shown.
  virtual void MostrarOtros() {}
  virtual void ActualizarOtros() {}

  void FormShow() override;
  void keyPressEvent(QKeyEvent* evento) override;
  // Shows every value, then updates.
  void Mostrar();
  void Actualizar();
  bool Mostrando() const { return mostrando_; }
  // A bound control's showing, run by every Mostrar.
  void AlMostrar(std::function<void()> mostrar) { mostrar_.push_back(std::move(mostrar)); }

  calc::CalcContext ctx_;
  QWidget* datos_ = nullptr;

 private:
  // Showing without clearing DialogoAceptado (the next record after Continuar).
  void Preparar();

  QVBoxLayout* raiz_ = nullptr;
  QFormLayout* filas_ = nullptr;
  QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr, *continuar_ = nullptr;
  std::vector<std::function<void()>> mostrar_;
  bool mostrando_ = false;
  int guardado_ = 0;
};

// The window over the controller TEditor: answers the controller's part from
// the controller's own rules (its caption, data panel and Continuar rules
// where it has them) and binds controls to its values (TDatos, what
// Datos() gives).
template <class TEditor>
class TVentanaFichaDe : public TVentanaFicha {
 public:
  TEditor& Editor() { return editor_; }

 protected:
  using TDatos = std::remove_cvref_t<decltype(std::declval<TEditor&>().Datos())>;

  template <class... TArgs>
  TVentanaFichaDe(const calc::CalcContext& ctx, const char* nombre, QWidget* owner, TArgs&&... args)
      : TVentanaFicha(ctx, nombre, owner), editor_(ctx, std::forward<TArgs>(args)...) {}

  bool Borrando() const override { return editor_.Modo() == decltype(editor_.Modo())::Eliminar; }
  QString TituloEditor() const override { return editor_.Titulo(); }
  bool DatosHabilitados() const override {
    if constexpr (requires { editor_.DatosHabilitados(); }) {
      return editor_.DatosHabilitados();
    } else {
      return !Borrando();
    }
  }
  bool PuedeAceptar() const override { return editor_.PuedeAceptar(); }
  bool PuedeContinuar() const override {
    if constexpr (requires { editor_.PuedeContinuar(); }) {
      return editor_.PuedeContinuar();
    } else {
      return editor_.Modo() == decltype(editor_.Modo())::Anadir && editor_.PuedeAceptar();
    }
  }
  bool AceptarEditor() override { return editor_.Aceptar(); }
  bool ContinuarEditor() override {
    if constexpr (requires { editor_.Continuar(); }) {
      return editor_.Continuar();
    } else {
      return false;
    }
  }
  bool CancelarEditor() override { return editor_.Cancelar(); }
  int UltimoGuardado() const override {
    if constexpr (requires { editor_.UltimoGuardado(); }) {
      return editor_.UltimoGuardado();
    } else {
      return 0;
    }
  }

  // Controls bound to a value: typing writes it (and updates), Mostrar shows it.
  void EnlazarFecha(QLineEdit* edit, QDate TDatos::*campo) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit, campo] {
      if (Mostrando()) return;
      editor_.Datos().*campo = common::FechaDeEdit(edit);
      Actualizar();
    });
    MostrarFecha(edit, campo);
  }
  template <class TValor>
  void EnlazarMoneda(QLineEdit* edit, std::optional<TValor> TDatos::*campo) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit, campo] {
      if (Mostrando()) return;
      editor_.Datos().*campo = app::lists::MonedaDeEdit(*edit);
      Actualizar();
    });
    AlMostrar([this, edit, campo] { app::lists::PonerMonedaEnEdit(*edit, editor_.Datos().*campo); });
  }
  void EnlazarNotas(QPlainTextEdit* notas, QString TDatos::*campo) {
    connect(notas, &QPlainTextEdit::textChanged, this, [this, notas, campo] {
      if (Mostrando()) return;
      editor_.Datos().*campo = notas->toPlainText();
      Actualizar();
    });
    AlMostrar([this, notas, campo] {
      if (notas->toPlainText() != editor_.Datos().*campo) notas->setPlainText(editor_.Datos().*campo);
    });
  }
  void EnlazarTexto(QLineEdit* edit, QString TDatos::*campo) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit, campo] {
      if (Mostrando()) return;
      editor_.Datos().*campo = edit->text();
      Actualizar();
    });
    MostrarTexto(edit, campo);
  }
  // A date shown from the value (read-only, or written by the module).
  void MostrarFecha(QLineEdit* edit, QDate TDatos::*campo) {
    AlMostrar([this, edit, campo] {
      const QDate& fecha = editor_.Datos().*campo;
      if (common::FechaDeEdit(edit) != fecha) common::PonerFechaEnEdit(edit, fecha);
    });
  }
  // A text shown from the value, written by the module (or read-only).
  void MostrarTexto(QLineEdit* edit, QString TDatos::*campo) {
    AlMostrar([this, edit, campo] {
      if (edit->text() != editor_.Datos().*campo) edit->setText(editor_.Datos().*campo);
    });
  }
  // A catalogue list over a code: choosing writes the code (or runs `elegir`
  // with the code and the text) and updates; Mostrar chooses the value's row.
  void EnlazarCodigo(QComboBox* combo, int TDatos::*campo,
                     std::function<void(int, const QString&)> elegir = nullptr) {
    connect(combo, &QComboBox::activated, this, [this, combo, campo, elegir = std::move(elegir)] {
      const int codigo = app::lists::CodigoCombo(*combo);
      if (elegir) {
        elegir(codigo, app::lists::TextoCombo(*combo));
      } else {
        editor_.Datos().*campo = codigo;
      }
      Actualizar();
    });
    AlMostrar([this, combo, campo] { app::lists::ElegirCodigo(*combo, editor_.Datos().*campo); });
  }

  TEditor editor_;
};

}  // namespace kit
