// The movement lists of the warehouse page (entries, issues): a read-only
// grid of the rows the screen's filter selects, in the order last chosen
// by a click on a column title (kept in Config.ini), the count, "Total: "
// of the same rows, the current row's amounts and notes below the grid,
// and a toolbar of actions the screen wires. Every show re-reads the saved
// filter and order and marks the screen as the page on screen.
//
// The rows stay open while the grid shows them. A list as long as the
// fleet's parts issues (filas_al_pintar) reads its table itself under the
// index of the chosen title and the screen's filter, and the grid reads
// only the rows it shows: from a server only a screenful of rows travels,
// each with the grid's columns alone. The other lists run a query (the
// screen's filter and Order By the chosen column) and write every row.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/warehouse/forms/rejilla_consulta.h"
#include "app/warehouse/moneda.h"
#include "common/form_base.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QHBoxLayout;

namespace common {
class TFormBuscarTexto;
}

namespace engine {
class TDataSet;
}

namespace kit {
class TColumnasAlmacen;
}  // namespace kit

namespace warehouse {

using kit::TColumnasAlmacen;

struct TColumnaLista {
  const char* campo;
  const char* titulo;
  bool importe;
  const char* indice;  // the order its title chooses; nullptr: none
};

struct TDefinicionLista {
  const char* clase;
  const char* titulo;
  const char* rejilla;
  const char* tabla;
  const char* campo_notas;
  std::uint8_t pantalla;
  const char* seccion;       // Config.ini
  const char* clave_indice;  // the order's key
  std::vector<TColumnaLista> columnas;
  // The rows keep their discount and tax rates as percentages (returns),
  // not as catalogue codes.
  bool tasas_en_porcentaje = false;
  // What the text search names (its caption "Buscar en …").
  const char* busqueda = "Repuestos";
  // The grid reads only the rows it shows, from the table read under the
  // index of the order and the screen's filter (CondicionTabla); otherwise every
  // row of the list's query is written at each fill, for screens whose
  // actions walk the rows listed.
  bool filas_al_pintar = false;
};

class TFormListaAlmacen : public common::tFormBase {
  Q_OBJECT

 public:
  TFormListaAlmacen(const calc::CalcContext& ctx, TDefinicionLista definicion, QWidget* owner = nullptr);
  ~TFormListaAlmacen() override;

  TRejillaDatos* Grid() const { return grid_; }
  QLabel* NumRegistros() const { return num_reg_; }
  QLabel* Info() const { return info_; }
  QPushButton* Boton(const char* nombre) const;
  // The current row's CODIGO (0: none).
  int CodigoActual() const;
  const QString& Indice() const { return indice_; }

  // A column title: every title bold, the one of the order regular.
  void OrdenarPor(int columna);
  // Re-reads the rows, the count and the total (keeping the current row).
  void Llenar();
  // The program's text search over the rows listed (repetir: "Repetir
  // Busqueda", after the current row); a list without rows says so.
  void Buscar(bool repetir);

 protected:
  void FormShow() override;
  // The screen's filter: re-read from Config.ini, added to the list query,
  // whether one is set, and the total of its rows.
  virtual void LeerFiltro() = 0;
  virtual void AplicarFiltro(calc::TConsulta& consulta) = 0;
  // The same filter as a condition on the table (lists with
  // filas_al_pintar); empty: every row.
  virtual QString CondicionTabla() const { return {}; }
  virtual bool HayFiltro() const = 0;
  virtual std::optional<TCurrency> Total() = 0;
  // A toolbar button.
  QPushButton* NuevoBoton(const char* nombre, const QString& texto);
  // True when the user holds the right; otherwise the message.
  bool ConDerecho(bool derecho) const;
  void MostrarDetalle();

  calc::CalcContext ctx_;
  TDefinicionLista def_;

 private:
  QHBoxLayout* barra_ = nullptr;
  TRejillaDatos* grid_ = nullptr;
  std::vector<TColumnaRejilla> columnas_rejilla_;
  // The rows listed, open while the grid shows them: the list's query, or
  // its table (filas_al_pintar).
  std::unique_ptr<calc::TConsulta> lista_;
  std::unique_ptr<calc::TTabla> tabla_;
  TColumnasAlmacen* columnas_ = nullptr;  // child of the grid
  QLabel *num_reg_ = nullptr, *info_ = nullptr, *detalle_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QString indice_;
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
  // The index of the order chosen (empty: none, the table's own order).
  const char* IndiceOrden() const;
  // The list's query: the screen's filter and order.
  void ConsultaLista(calc::TConsulta& q);
  // The rows listed, read again: the query run anew, or the open table
  // under the order's index and the filter as they are now.
  engine::TDataSet& AbrirFilas();
  engine::TDataSet* Filas() const;
  // The grid row of the row with that CODIGO, the data set moved onto it
  // (-1: not listed).
  int FilaDe(engine::TDataSet& filas, int codigo);
};

}  // namespace warehouse
