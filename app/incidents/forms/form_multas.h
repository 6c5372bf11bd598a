// The fines windows: TFormMultas, "Multas", the fines page of the main
// window (page code 47) bound to its page controller; the fine editor
// TFormEdMultas; the linked documents of a fine TFormDocVinc
// ("Documentos Vinculados") with its editor TFormEdDocVinc.
#pragma once

#include <functional>
#include <memory>

#include "app/incidents/editor_multas.h"
#include "app/incidents/pagina_multas.h"
#include "app/lists/estado_pagina.h"
#include "common/form_base.h"

// The Qt classes appear in this header only as pointers, so naming them is enough and files that
// include it need not pull in the widget headers.
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kit {
class TColumnasAlmacen;
}

namespace incidencias {

// The page asks for its vehicle through a callable and keeps its records behind pagina_.
// ImprimeSelec and ImprimeTodos are one operation, Imprimir, told apart only by its flag.
class TFormMultas : public common::tFormBase {
  Q_OBJECT

 public:
  // vehiculo is stored and called later, so whatever it captures must outlive this window.
  TFormMultas(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo, QWidget* owner = nullptr);
  ~TFormMultas() override;

  // Dereferences pagina_ without a test, so it may be called only once pagina_ has been set.
  TPaginaMultas& Pagina() { return *pagina_; }
  app::lists::TPageState& Estado() { return estado_; }
  QTableWidget* Grid() const { return grid_; }

  void Anadir();
  void Editar();
  void Eliminar();
  void Filtro();
  void EliminarFiltro();
  void Documentos();
  void PasarDatosHisto();
  void Historico();
  void ImprimeSelec() { Imprimir(true); }
  void ImprimeTodos() { Imprimir(false); }

 protected:
  void FormShow() override;

 private:
  void Pintar();
  int Fila() const;
  void AbrirEditor(int modo);
  void Imprimir(bool soloUno);

  calc::CalcContext ctx_;
  // A callable and not a code: the selection can change while the page stays open, and a stored
  // number would then name the wrong vehicle.
  std::function<int()> vehiculo_;
  app::lists::TPageState estado_{"FormMultas"};
  std::unique_ptr<TPaginaMultas> pagina_;
  QTableWidget* grid_ = nullptr;
  kit::TColumnasAlmacen* columnas_ = nullptr;  // child of the grid
};

class TFormEdMultas : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdMultas(const calc::CalcContext& ctx, int modo, int vehiculo, int multa = 0, QWidget* owner = nullptr);
  // The editor is a member held by value, so this reference ends with the window; read what is
  // needed from it before the window is destroyed.
  TEditorMultas& Editor() { return editor_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  // The scanned document picked (empty: cancelled).
  void ElegirDocumento(const QString& fichero);

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void Leer();
  void Actualizar();

  calc::CalcContext ctx_;
  TEditorMultas editor_;
  bool pintando_ = false;
  QLineEdit* fecha_ = nullptr;
  QLineEdit* expediente_ = nullptr;
  QLineEdit* importe_ = nullptr;
  QComboBox* conductor_ = nullptr;
  QLineEdit* nif_ = nullptr;
  QLineEdit* anverso_ = nullptr;
  QPlainTextEdit* infraccion_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

// Tied to the one fine given at construction: nothing here takes another, so a second fine needs a
// second window.
class TFormDocVinc : public common::tFormBase {
  Q_OBJECT

 public:
  TFormDocVinc(const calc::CalcContext& ctx, int multa, QWidget* owner = nullptr);
  QListWidget* Lista() const { return lista_; }

  void Anadir();
  void Editar();
  void Eliminar();
  void VerDocumento();
  // "Lostado de Documentos Vinculados".
  void Imprimir();

 protected:
  void FormShow() override;

 private:
  void Pintar();
  int Fila() const;
  void AbrirEditor(int modo);

  calc::CalcContext ctx_;
  // Has no default value, unlike the pointers below, so the constructor must set it.
  int multa_;
  app::lists::TPageState estado_{"FormDocVinc"};
  std::vector<TDocumentoVinculado> filas_;
  QListWidget* lista_ = nullptr;
};

class TFormEdDocVinc : public common::tFormBase {
  Q_OBJECT

 public:
  // multa has no default because a linked document belongs to a fine even when it is new;
  // documento may be left at 0.
  TFormEdDocVinc(const calc::CalcContext& ctx, int modo, int multa, int documento = 0, QWidget* owner = nullptr);
  TEditorDocVinc& Editor() { return editor_; }
  QLineEdit* EditDocumento() const { return documento_; }
  QPushButton* BtnAceptar() const { return aceptar_; }

 protected:
  void FormShow() override;

 private:
  calc::CalcContext ctx_;
  TEditorDocVinc editor_;
  QLineEdit* documento_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

}  // namespace incidencias
