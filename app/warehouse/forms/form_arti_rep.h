// TFormArtiRep, "Repuestos": the modal article picker. It lists the
// articles the caller's filter leaves (none: every article) in the order
// last chosen here (Config.ini, section "ArtiRep", key "OrdenIndice"); a
// click on a row, any key typed in the grid but Escape, or Aceptar chooses
// the current article and closes; Cancelar and Escape choose nothing. The
// user may add or edit an article on the spot through the article editor,
// search the listed rows for a text ("Buscar", "Repetir Busqueda"), and open
// the current article's scanned document and pictures (each action enabled
// when the article names such a file, and never while the stock screen is
// the page shown).
#pragma once

#include <memory>

#include "app/calc/calc_context.h"
#include "app/warehouse/filtro_stock.h"
#include "app/warehouse/orden_columnas.h"
#include "common/form_base.h"

class QAction;
class QLabel;
class QTableWidget;

namespace calc {
class TConsulta;
}
namespace common {
class TFormBuscarTexto;
}

namespace kit {
class TColumnasAlmacen;
}  // namespace kit

namespace warehouse {

using kit::TColumnasAlmacen;

class TFormArtiRep : public common::tFormBase {
  Q_OBJECT

 public:
  TFormArtiRep(const calc::CalcContext& ctx, TFiltroStock filtro = {}, QWidget* owner = nullptr);
  ~TFormArtiRep() override;

  QTableWidget* Grid() const { return grid_; }
  QLabel* NumRegistros() const { return num_reg_; }
  // The chosen article's CODIGO; 0 when none was chosen.
  int Elegido() const { return elegido_; }
  // The CODIGO of a grid row (0 when none).
  int CodigoFila(int fila) const;

  // Chooses the row and closes with OK.
  void Elegir(int fila);
  void Cancelar();
  // A column title: the columns with an order sort by it and keep it.
  void OrdenarPor(int columna);
  // "Añadir Repuesto al Stock" and "Editar Repuesto del Stock".
  void AnadirArticulo();
  void EditarArticulo();
  // "Buscar Repuesto" (repetir false) and "Repetir Busqueda": the shared
  // text search over the listed rows; the row found becomes current. The
  // repeat action is enabled by a first search.
  void Buscar(bool repetir);
  QAction* AccionRepiteBuscar() const { return repite_buscar_; }
  // "Ver Documento Escaneado" and "Ver Imágenes" of the current article.
  void VerDocumento();
  void VerImagenes();
  QAction* AccionVerDocumento() const { return ver_documento_; }
  QAction* AccionVerImagenes() const { return ver_imagenes_; }

 protected:
  void FormShow() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Llenar(int codigo_actual);
  void ActivarFicheros();

  calc::CalcContext ctx_;
  TFiltroStock filtro_;
  QTableWidget* grid_ = nullptr;
  TColumnasAlmacen* columnas_ = nullptr;  // child of the grid
  QLabel* num_reg_ = nullptr;
  QAction* repite_buscar_ = nullptr;
  QAction* ver_documento_ = nullptr;
  QAction* ver_imagenes_ = nullptr;
  std::unique_ptr<calc::TConsulta> filas_;  // the listed rows, in grid order
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
  TOrdenColumnas orden_;
  int elegido_ = 0;
};

// Shows the picker modally; the chosen article's CODIGO, 0 when none.
int ElegirArticuloAlmacen(const calc::CalcContext& ctx, const TFiltroStock& filtro = {}, QWidget* owner = nullptr);

}  // namespace warehouse
