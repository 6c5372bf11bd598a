// TFormDatosControles, "Datos Controles": the controls page of the main
// window (page code 61) bound to its page controller; and
// TFormEdDatosControles, the control editor bound to its controller.
#pragma once

#include <QString>
#include <functional>

#include "app/controls/editor_control.h"
#include "app/controls/pagina_controles.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace kit {
class TColumnasAlmacen;
}

namespace controles {

class TFormEdDatosControles : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdDatosControles(const calc::CalcContext& ctx, TModoControl modo, int vehiculo, int tipo = 0,
                        QWidget* owner = nullptr);
  // The control of a side's master (a vehicle or a machine).
  TFormEdDatosControles(const TLadoControles& lado, const calc::CalcContext& ctx, TModoControl modo, int maestro,
                        int tipo = 0, QWidget* owner = nullptr);

  TEditorControl& Editor() { return editor_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  // Reads the inputs into the editor's working values.
  void Leer();

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void Combo(QComboBox* combo, const char* sql, const char* campo, int actual);

  calc::CalcContext ctx_;
  TEditorControl editor_;
  QComboBox* tipo_ = nullptr;
  QComboBox* empresa_ = nullptr;
  QComboBox* impuesto_ = nullptr;
  QLineEdit* poliza_ = nullptr;
  QLineEdit* renovacion_ = nullptr;
  QLineEdit* caducidad_ = nullptr;
  QLineEdit* importe_ = nullptr;
  QLineEdit* emisiones_ = nullptr;
  QLineEdit* descuento_ = nullptr;
  QLineEdit* tasa_ = nullptr;
  QLineEdit* consorcio_ = nullptr;
  QLineEdit* anverso_ = nullptr;
  QLineEdit* reverso_ = nullptr;
  QLabel* base_ = nullptr;
  QLabel* total_ = nullptr;
  QPlainTextEdit* observaciones_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  bool pintando_ = false;
};

class TFormDatosControles : public common::tFormBase {
  Q_OBJECT

 public:
  TFormDatosControles(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo,
                      QWidget* owner = nullptr);
  // The controls page of either side, on the master `maestro` returns.
  TFormDatosControles(const TLadoControles& lado, const calc::CalcContext& ctx, QString rutaIni,
                      std::function<int()> maestro, QWidget* owner = nullptr);

  TPaginaControles& Pagina() { return pagina_; }
  QTableWidget* Grid() const { return grid_; }
  void Anadir();
  void Editar();
  void Eliminar();
  void Renovar();
  void Notas();
  void Tipos();
  void Filtrar();
  void QuitarFiltro();
  void Imprimir();
  void Historico();
  void VerAnverso();
  void VerReverso();
  void PasaDatosExcel();
  // The page again on the master the page's function returns now.
  void MostrarMaestro();
  // "Imprimir" of a side with its own listings (the vehicles' dialog when
  // unset).
  std::function<void()> ImprimirLado;

 protected:
  void FormShow() override;

 private:
  void Pintar();
  int FilaActual() const;
  void AbrirEditor(TModoControl modo);
  // The two document buttons by the current row's paths.
  void ActivarDocumentos();

  const TLadoControles& lado_;
  calc::CalcContext ctx_;
  QString ini_;
  std::function<int()> vehiculo_;
  TPaginaControles pagina_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QLabel* info_ = nullptr;
  QLabel* total_ = nullptr;
  kit::TColumnasAlmacen* columnas_ = nullptr;  // child of the grid
};

}  // namespace controles
