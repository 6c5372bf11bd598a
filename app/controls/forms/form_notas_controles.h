// TFormNotasControles, "Notas de Controles": the notes of one control;
// TFormEdNotasControles, the note dialog bound to its controller.
#pragma once

#include <functional>

#include "app/controls/notas_controles.h"
#include "common/form_base.h"
#include "platform/report/prepared_report.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QPushButton;
class QTableWidget;

namespace kit {
class TColumnasAlmacen;
}

namespace controles {

class TFormEdNotasControles : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdNotasControles(const calc::CalcContext& ctx, TModoNota modo, int vehiculo, int tipo, int nota = 0,
                        QWidget* owner = nullptr);
  // A note of either side's control.
  TFormEdNotasControles(const TLadoControles& lado, const calc::CalcContext& ctx, TModoNota modo, int maestro,
                        int tipo, int nota = 0, QWidget* owner = nullptr);
  TEditorNota& Editor() { return editor_; }
  QLineEdit* EditFecha() const { return fecha_; }
  QPlainTextEdit* DbmNotas() const { return notas_; }
  QPushButton* BtnAceptar() const { return aceptar_; }

 protected:
  void FormShow() override;

 private:
  void Leer();

  TEditorNota editor_;
  QLineEdit* fecha_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

class TFormNotasControles : public common::tFormBase {
  Q_OBJECT

 public:
  TFormNotasControles(const calc::CalcContext& ctx, int vehiculo, int tipo, QWidget* owner = nullptr);
  QTableWidget* Grid() const { return grid_; }
  void Anadir();
  void Editar();
  void Eliminar();
  // "Imprimir": the notes shown, "Notas de Controles".
  void Imprimir();
  // The preview (the program's preview window unless set).
  std::function<void(const platform::report::PreparedReport&)> Mostrar;

 QWidget* Panel() const { return panel_; }
  QSplitter* Divisor() const { return partido_; }

 protected:
  void FormShow() override;

 private:
  void Abrir(TModoNota modo);
  // The text panel at its saved height.
  void AplicarPanel();

  calc::CalcContext ctx_;
  int vehiculo_, tipo_;
  std::vector<int> notas_;
  std::vector<QString> textos_;
  kit::TOrdenColumnas orden_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QPlainTextEdit* texto_ = nullptr;
  QSplitter* partido_ = nullptr;
  QWidget* panel_ = nullptr;  // Panel3: the note's text below the grid
  kit::TColumnasAlmacen* columnas_ = nullptr;  // child of the grid
};

}  // namespace controles
