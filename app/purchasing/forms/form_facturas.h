// TFormFacturas, "Facturas": the invoices page of the warehouse window
// (page 101): the invoices the screen's criteria select (Config.ini,
// section "Facturas"), the count, and the invoice editor TFormEdFacturas
// (each action under its right) and the criteria dialog.
#pragma once

#include "app/calc/calc_context.h"
#include "app/purchasing/edicion_factura.h"
#include "app/purchasing/filtro_facturas.h"
#include "common/buscar_texto.h"
#include "app/kit/forms/ventana_ficha.h"
#include "common/form_base.h"
#include "platform/report/report.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace purchasing {

class TFormEdFacturas : public kit::TVentanaFichaDe<TEdicionFactura> {
  Q_OBJECT

 public:
  TFormEdFacturas(const calc::CalcContext& ctx, TModoEdicion modo, int codigo = 0, QWidget* owner = nullptr);

 protected:
  void LlenarListas() override;
  QWidget* PrimerCampo() override { return numero_; }
  void MostrarOtros() override;
  void ActualizarOtros() override;

 private:
  QWidget* parcial_ = nullptr;
  QLineEdit *numero_ = nullptr, *documento_ = nullptr;
  QComboBox *proveedor_ = nullptr, *taller_ = nullptr, *descuento_ = nullptr, *impuestos_ = nullptr,
            *descuento_par_ = nullptr, *impuestos_par_ = nullptr;
  QLabel *total_ = nullptr, *total_par_ = nullptr, *diferencia_ = nullptr;
  QRadioButton *si_ = nullptr, *no_ = nullptr, *total_tipo_ = nullptr, *parcial_tipo_ = nullptr;
};

class TFormFacturas : public common::tFormBase {
  Q_OBJECT

 public:
  explicit TFormFacturas(const calc::CalcContext& ctx, QWidget* owner = nullptr,
                         std::function<void(platform::report::Report&)> mostrar = {});

  QTableWidget* GridFacturas() const { return grid_; }
  const TFiltroFacturas& Filtro() const { return filtro_; }
  int FacturaActual() const;
  void Llenar();
  void Anadir();
  void Editar();
  void Eliminar();
  void Filtrar();
  void EliminarFiltro();
  void Imprimir();
  // "Buscar Factura" (a new search from the first invoice) and "Repetir
  // Busqueda" (the same text after the current one), over the listed
  // invoices; the one found becomes current.
  void Buscar();
  void RepetirBusqueda();
  // The current invoice's scanned document, when the file exists; else
  // "No encuentro el fichero".
  void DocumentoEscaneado();

 protected:
  void FormShow() override;

 private:
  void BuscarFactura(bool repetir);
  // The panel under the grid and the scanned document's action, for the
  // current invoice.
  void MostrarActual();

  calc::CalcContext ctx_;
  std::function<void(platform::report::Report&)> mostrar_;
  TFiltroFacturas filtro_;
  QString indice_;
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  std::array<QLabel*, 5> importes_{}, importes_par_{};
  QLabel* diferencia_ = nullptr;
};

}  // namespace purchasing
